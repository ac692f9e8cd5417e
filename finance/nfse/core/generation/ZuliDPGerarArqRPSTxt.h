#pragma once
// The fixed-width text batches for upload: the template writes a header "1",
// one detail "2" per note and a trailer "9"; a municipality's layout replaces
// records, file name, client check or layout test through the hooks and
// builds its records with the same line helpers. Nothing is sent. The text
// stays in memory until the whole batch is sound, then is written in one piece.
#include <platform/decimal.h>

#include "ZuliGerarArqRPS.h"

class TZuliDPGerarArqRPSTxt : public TZuliGerarArqRPS {
  Q_OBJECT
 public:
  void Executar() override;

  // The hooks, in the order a layout overrides them.
  virtual void InicializarVariaveis();
  virtual void GerarCabecalho();
  virtual void GerarRodape();
  virtual void GerarRPS();
  virtual QString PegarNomeArquivoLote();
  // False for a note the layout does not cover: it is left out silently.
  virtual bool EhLayoutVigente() { return true; }
  virtual QString ValidarCliente();
  virtual void FinalizarGeracaoLote();
  // Whether the layout's field of the taker's, or of the office's, federal id
  // takes digits only: a CNPJ with letters cannot stand there, and its letters
  // dropped would name another taxpayer. The template's taker field is a
  // number; it has no field of the office's.
  virtual bool InscrTomadorSoDigitos() const { return true; }
  virtual bool InscrEscritorioSoDigitos() const { return false; }

  void GerarConteudoLote();
  // True, with the client named, when the current note's taker has a CNPJ
  // with letters that the layout cannot hold: its RPS stays out, the rest is written.
  bool TomadorRecusado();
  QString GravarArquivoLote();
  void LimparConteudoLote() { FLote.clear(); }
  QString PegarNumeroRpsSubstituido();
  QString PegarInscrMunicipalTomador();
  bool TemIssRetido();
  QString PegarCepTomador();
  qint64 PegarCodigoCnae();
  QString PegarInscrEstadualTomador();
  platform::Decimal CalcularValorServicos();
  bool TomadorNoBrasil();
  QString PegarInscrMunicipalPrestador();

  // Line helpers: each appends to the batch text. A number or value wider
  // than its field is the note's problem and fails the batch: written whole
  // it would shift every later field of the record.
  void AdicionarQuebraLinha();
  void AdicionarData(const QDate& data, const QString& formato);
  void AdicionarDataHora(const QDateTime& dataHora);
  void AdicionarTextoNumerico(const QString& texto, int largura);
  void AdicionarInteiro(qint64 valor, int largura);
  void AdicionarValor(const platform::Decimal& valor, int largura, int casas);
  void AdicionarValorComSeparador(const platform::Decimal& valor, const QString& separador, int largura, int casas);
  void AdicionarTexto(const QString& texto, int largura);

  const QString& Lote() const { return FLote; }
  const QString& ArquivoGerado() const { return FArquivoGerado; }

 protected:
  // The field of the current record, for the problem of one that does not fit.
  void CampoLongo(const QString& valor, int largura);
  const platform::Field& Nota(int indice, const char* cache) const;
  const platform::Field& Complemento(int indice, const char* cache) const;

  platform::Decimal FValorTotalCofins, FValorTotalCsll, FValorTotalInss, FValorTotalIrpj, FValorTotalPis;
  bool FExistemRPS = false;
  QString FVersaoArquivo;
  QString FLote;
  int FTamInscrMunicPrestador = 15;
  int FQtdeRPSGerados = 0;
  // RPS left out for a CNPJ the layout cannot hold, the office's included.
  int FInscricoesRecusadas = 0;
  platform::Decimal FValorTotalDeducoes;
  platform::Decimal FValorTotalServicos;
  QString FArquivoGerado;

 private:
  int FCampo = 0;
  qsizetype FInicioLinha = 0;
};

// System 85: records of 399 characters, each ending with its running number.
class TZuliDPGerarArqRPSMG0501 : public TZuliDPGerarArqRPSTxt {
  Q_OBJECT
 public:
  void GerarCabecalho() override;
  void GerarRodape() override;
  void GerarRPS() override;
  QString PegarNomeArquivoLote() override;
  // Both federal ids are text fields of 14: a CNPJ with letters is written so.
  bool InscrTomadorSoDigitos() const override { return false; }

  QString PegarIndicadorIssRetido();
  QString PegarSituacaoRps();
  QString PegarDataCancelamento();
  bool EhRpsSemValor();
  platform::Decimal PegarValorServicos();
  platform::Decimal PegarValorDeducao();
  platform::Decimal PegarValorItem();
  QString PegarDescricaoItem();
  QString PegarCodigoTributacao();

 protected:
  void FecharRegistro();
  int FCountRegArq = 0;
  QString FInscrFederalEscrit;
};

// A layout of RPS lines alone (no header, no footer) over a text generator,
// whose office tax id takes digits only: an office with letters gets no file.
template <class Base>
class TZuliTextoSoRps : public Base {
 public:
  void GerarCabecalho() override {}
  void GerarRodape() override {}
  bool InscrEscritorioSoDigitos() const override { return true; }
};
