#pragma once
// The titles of one remittance or return run, in memory: the remittance source
// fills a row per title for the bank's layout to write; a layout reading a
// return appends a row per settled title and InserirCtRecebida turns the rows
// into receipts of the receivables, marking each row with its outcome.
#include <platform/datamodule.h>
#include <platform/dataset.h>

#include <QHash>
#include <QStringList>
#include <QVariantList>

class TZuliDMRemessa : public platform::DataModule {
  Q_OBJECT
 public:
  // Outcome of a return row, kept in its TipoInscr.
  enum Status {
    Postado = 0,
    ContaNaoAberta = 1,
    JaRecebido = 2,
    SemPlano = 3,  // also: no receivable matched, on entry
    ChaveEmUso = 4,
    ErroGravacao = 5,
  };

  explicit TZuliDMRemessa(QObject* parent = nullptr);

  // The 44 fields, in their order.
  static const QList<platform::FieldDef>& Campos();
  int PegarTipoObjeto() const { return 1; }

  // Posts the receipts of every row through the receipts register
  // "TZuliDMContaRecebidaTransacao"; refuses before touching anything when
  // that register is not loaded.
  void InserirCtRecebida();
  // Receivables the caller read in the transaction the next InserirCtRecebida
  // runs in, so that it does not read them again: each row is CODIGOESCRIT,
  // NUMERODCTOCR, DATAEMISSAOCR, DATAVCTOCR, VALORCR (as text), STATUSCR,
  // CODIGOCLIENTE, CODIGOCAIXACONTA, CODIGOCAIXAPLANO, SERIENS and NUMERONS.
  // Only that call uses them.
  void ConhecerContas(QList<QVariantList> linhas);

  bool ProximaMsg() const { return FPosMsg < FMensagem.size(); }
  QString GetMensagem();
  void AdicionarMensagem(const QString& texto) { FMensagem << texto; }
  void LimparMensagens();
  const QStringList& ErrosInserirRecebimento() const { return FErros; }
  // Why the receipts path refused the row at `indice` (0-based), in its own words; empty if it did not.
  QString MotivoDaLinha(int indice) const { return FMotivos.value(indice); }

  platform::Dataset nClientDataSet;

 private:
  struct Lote;
  struct Recibo;
  void GravarStatus(int status);
  void AnotarErro(const QString& e);
  // The steps of InserirCtRecebida: the rows' receivables read, each row
  // checked and received, its receipt saved through the register.
  void LerContasDasLinhas(Lote& lote, const QHash<QString, QVariantList>& conhecidas);
  void ReceberLinha(Lote& lote, int indice);
  void GravarRecebimento(Lote& lote, const Recibo& recibo, int indice);

  int FPosMsg = 0;
  QStringList FMensagem;
  QStringList FErros;
  QHash<int, QString> FMotivos;
  QHash<QString, QVariantList> FContasConhecidas;
};
