#pragma once
// The details of a receivable: its instalments (due date, value and
// observation corrected while open, open ones deleted, the header's totals,
// boleto and promissory note kept in step), its write-offs (written by
// transactions, only shown here) and its guarantors (at most two, on a
// promissory receivable only).
#include <platform/finance/titulo_parcela.h>
#include <platform/register.h>

// A page of the header re-read on the header's current row: a header just
// inserted has its key only after the apply.
void RelerPeloCabecalho(platform::TnDMClientDataSet& detalhe);

class TnKuxDMKUXContaReceber : public kux::TnKuxDMTituloParcela {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXContaReceber(QObject* parent = nullptr);
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  QString PegarVerificaSelecao() const override { return QStringLiteral("CODIGOESCRIT"); }
  void Refresh() override { RelerPeloCabecalho(*this); }

  // Whether the header came out of a debt negotiation: its instalments keep
  // their values and dates.
  bool CabecalhoNegociado() const;

 protected:
  void nClientDataSetBeforeEdit() override;
  void nClientDataSetBeforePost() override;
  void nClientDataSetBeforeDelete() override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;
  bool ParcelaEditavel() const override;

 private:
  void ConferirAntesDeGravar();
  void RecriarBoleto(const platform::Delta& delta);
};

class TnKuxDMKUXContaReceberBaixa : public kux::TnKuxDMTituloBaixa {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXContaReceberBaixa(QObject* parent = nullptr);
  const platform::RegisterDef& Definicao() const override;
  QString PegarVerificaSelecao() const override { return QStringLiteral("CODIGOESCRIT"); }
  void Refresh() override { RelerPeloCabecalho(*this); }
};

class TnKuxDMKUXCONTARECEBERFIADOR : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXCONTARECEBERFIADOR(QObject* parent = nullptr);
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void ValidarDado() override;
  // The header is a promissory note: from the master, else from the database.
  bool EhPromissoria() const;

 protected:
  void nClientDataSetBeforeDelete() override;

 private:
  void ValidarPodeAlterarCadastro() const;
};
