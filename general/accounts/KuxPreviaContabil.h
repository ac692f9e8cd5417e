#pragma once
// The preview registers of the generated accounting entries: the links of a
// payable's and of a transaction's entries, and an entry's managerial split
// over cost centres (KUXLCTOGER), whose rows of one side may not exceed the
// entry's value.
#include <platform/decimal.h>
#include <platform/lookup.h>
#include <platform/register.h>

#include <QDate>

class TnKuxDMKUXContaPagarCabCtb : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXContaPagarCabCtb(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}
  const platform::RegisterDef& Definicao() const override;
  int PegarTipoObjeto() const override { return 2; }
};

class TnKuxDMKuxAcertoCtb : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMKuxAcertoCtb(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

// The entry the split belongs to, as its master gives it.
struct TLancamentoGer {
  int escritorio = 0;
  qint64 chave = 0;
  qint64 contaDebito = 0;
  qint64 contaCredito = 0;
  platform::Decimal valor;
  QDate data;
  int fonte = -1;  // generation source; 5 billing
};

class TnKuxDMKuxLctoGer : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMKuxLctoGer(QObject* parent = nullptr);
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;

  // Opens the entry's rows; with no entry, none.
  void AbrirLancamento(const TLancamentoGer& lancamento);
  const TLancamentoGer& Lancamento() const { return FLancamento; }
  // The transaction's preview keeps the totals over the rows being edited.
  void SetModoMemoria(bool v) { FModoMemoria = v; }
  bool ModoMemoria() const { return FModoMemoria; }
  // A side's total ('D' or 'C'), with or without the current row.
  platform::Decimal TotalNatureza(const QString& lado, bool semAtual = true) const;
  // What the totals panel shows.
  platform::Decimal TotalDebito() const { return TotalNatureza(QStringLiteral("D"), false); }
  platform::Decimal TotalCredito() const { return TotalNatureza(QStringLiteral("C"), false); }

  // Whether the office's cost-centre settings allow split rows on the date.
  static bool DataValidaKuxLctoGer(int escritorio, const QDate& data);

 protected:
  void ConfigurarAutoValor(platform::Field* campo) override;
  void nClientDataSetNewRecord() override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;

 private:
  platform::Decimal TotalMemoria(const QString& lado, bool semAtual) const;
  void LancamentoDaLinha(bool exigir) const;
  mutable TLancamentoGer FLancamento;
  bool FModoMemoria = false;
};

class TnKuxDCKuxLctoGer : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TnKuxDCKuxLctoGer(QObject* parent = nullptr);
  const platform::RegisterDef& Definicao() const override;
};
