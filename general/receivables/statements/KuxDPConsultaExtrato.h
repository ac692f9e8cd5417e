/*
 * Declares one statement query that serves both clients and suppliers, driven by a constant record
 * of texts, names and flags. The base class holds the whole behaviour, and the two classes at the
 * end only choose the record. A run goes from ValidarDado to Executar, which loads items through a
 * TnExtrato and writes them as rows; the key handler and the print then work on those rows.
 */
#pragma once
// The statement of clients or of suppliers over a period: per person an
// opening row with the balance before the period, then debits, credits and
// the running balance. The two queries are one family; a side states only
// its tables, texts and which sign is shown in parentheses.
#include "KuxExtrato.h"

#include <platform/process_grid.h>

#include <QDate>
#include <functional>
#include <memory>

namespace kux {

// The constants below fill it by position, so a member added or moved here must be added or moved
// at the same place in both.
struct LadoExtrato {
  const char* classe;        // "TnKuxDPConsultaExtratoCliente"
  const char* titulo;        // caption of the parameters
  const char* aliasPessoa;   // "pCodigoCliente"
  const char* rotuloPessoa;  // "Cliente"
  int posicaoPessoa;
  int posicaoEscrit;
  // This and the next name become fields of the grid's dataset, so they must differ from its fixed
  // fields.
  const char* campoPessoa;     // CODIGOCLIENTE
  const char* campoNome;       // NOMECLIENTE
  // Used twice: as a hidden field of the grid and as the column in the condition that opens the
  // header record.
  const char* campoCabecalho;  // CODIGORECEBERCAB
  const char* textoAbertura;   // "Cliente: "
  int sinalParenteses;         // -1: a balance below zero in parentheses; 1: above zero
  // Class name of the header record, looked up at run time, so this code needs no link to that
  // class.
  const char* registroCabecalho;
  const char* relatorio;
  const char* menu;
  int indiceMenu;
  bool fornecedor;
};

// A client's title is a debit, so a positive balance is what the client owes. With -1, parentheses
// mark a balance in the client's favour.
inline constexpr LadoExtrato ExtratoCliente{"TnKuxDPConsultaExtratoCliente",
                                            "Consulta Extrato Cliente",
                                            "pCodigoCliente",
                                            "Cliente",
                                            3,
                                            0,
                                            "CODIGOCLIENTE",
                                            "NOMECLIENTE",
                                            "CODIGORECEBERCAB",
                                            "Cliente: ",
                                            -1,
                                            "TnKuxDMKuxContaReceberCab",
                                            "nKuxRRExtratoCliente",
                                            "Extrato Cliente",
                                            25,
                                            false};
// A supplier's title is a credit, so what is owed to the supplier is a negative balance, shown
// plain. With 1, parentheses mark the unusual case above zero.
inline constexpr LadoExtrato ExtratoFornecedor{"TnKuxDPConsultaExtratoFornecedor",
                                               "Consulta Extrato Fornecedor",
                                               "pCodigoFornecedor",
                                               "Fornecedor",
                                               2,
                                               3,
                                               "CODIGOFORNECEDOR",
                                               "NOMEFORNECEDOR",
                                               "CODIGOPAGARCAB",
                                               "Fornecedor: ",
                                               1,
                                               "TnKuxDMKuxContaPagarCab",
                                               "nKuxRRExtratoFornecedor",
                                               "Extrato Fornecedor",
                                               30,
                                               true};

}  // namespace kux

// The steps depend on each other: ValidarDado fills the dates, office and person, Executar uses
// them, and ImprimirResultado refuses until both have run.
class TnKuxDPConsultaExtrato : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  TnKuxDPConsultaExtrato(const kux::LadoExtrato& lado, QObject* parent);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  QString PegarTituloForm() const override { return QString::fromUtf8(FLado.titulo); }
  // The form is chosen by name, one per side, though the query behind both is the same.
  QString GetFormClass() const override {
    return FLado.fornecedor ? QStringLiteral("TnFrmConsultaExtratoFornecedor")
                            : QStringLiteral("TnFrmConsultaExtratoCliente");
  }
  bool fornecedor() const { return FLado.fornecedor; }
  QStringList PegarRelatorios() const override { return {QString::fromLatin1(FLado.relatorio)}; }
  void ValidarDado() override;
  void Executar() override;
  void ConfigurarDBGrid() override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;
  QString ImprimirResultado() override;

  // Opens what the current row belongs to: its transaction, else its header.
  void AcessaTransacao();
  void AcessaCabecalho();
  // True for a person's opening row, which is the one without a date.
  bool EhAbertura(int linha) const;

  // Tests hand a loader of their own.
  using FabricaExtrato = std::function<std::unique_ptr<kux::TnExtrato>()>;
  // Static, so it holds for both queries and for every instance until it is set again.
  static void SetFabricaExtrato(FabricaExtrato f);

 private:
  platform::Dataset& AcrescentarLinha(const kux::TnItemExtrato& item);
  void InserirAbertura(const kux::TnItemExtrato& item);
  void InserirExtrato(const kux::TnItemExtrato& item);
  void Somar(const kux::TnItemExtrato& item);
  QString TextoSaldo() const;

  // A reference, not a copy: the record must outlive the query.
  const kux::LadoExtrato& FLado;
  // An invalid date means that end of the period is open.
  QDate FDataInicial, FDataFinal;
  int FCodigoEscrit = 0;
  QString FCodigoPessoa;
  bool FValidado = false;
  // Despite its name, it is the running balance of the person being written: debits less credits,
  // set to zero at each opening row.
  platform::Decimal FSaldoAnterior;
  // Made anew by each run and kept afterwards; while it is null, there is nothing to print.
  std::unique_ptr<kux::TnExtrato> FExtrato;
};

class TnKuxDPConsultaExtratoCliente : public TnKuxDPConsultaExtrato {
  Q_OBJECT
 public:
  explicit TnKuxDPConsultaExtratoCliente(QObject* parent = nullptr)
      : TnKuxDPConsultaExtrato(kux::ExtratoCliente, parent) {}
};

class TnKuxDPConsultaExtratoFornecedor : public TnKuxDPConsultaExtrato {
  Q_OBJECT
 public:
  explicit TnKuxDPConsultaExtratoFornecedor(QObject* parent = nullptr)
      : TnKuxDPConsultaExtrato(kux::ExtratoFornecedor, parent) {}
};
