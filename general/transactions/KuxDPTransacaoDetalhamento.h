#pragma once
// "Transação - Detalhamento": one line of the transaction being edited with
// its amounts (value, interest, fine, discount, fee, change and its return
// date), history and complement, and the title's data for reference. The
// edits go back into the line when the window closes, after the same checks
// as a confirmation; nothing is written to the database here.
#include <platform/finance_model.h>
#include <platform/process.h>

#include <QDate>

class TnKuxDPTransacaoDetalhamento : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnKuxDPTransacaoDetalhamento(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  QString PegarTituloForm() const override { return QStringLiteral("Transação - Detalhamento"); }
  // Headless there is no line to hand over: the page's load prints it.
  QString MotivoSemTela() const override;
  std::pair<int, int> PegarTamanhoForm() const override { return {950, 715}; }
  void npqPowerParamParamExit(platform::TnpqParamItem& item) override;
  void ValidarDado() override;
  // The run confirms: the form closes, and closing applies.
  void Executar() override {}
  // The window is closing (close box or confirmation); a refusal raises, and
  // the opener shows the window again with what was typed.
  void FecharForm(bool confirmado = false);
  bool ContinuarAberta() const { return false; }

  // The opener's hand-over: the line (on a billing receipt an origin line
  // stands for its unified line), its kind (1 origin, 2 destination,
  // 3 calculated) and the operation date.
  void Preparar(kux::TConta& linha, int lista, const QDate& dataOperacao);
  // The checks, then the edits into the line; the replication question and
  // a billing receipt's rebuild follow. Raises and leaves the line as it was
  // on a refusal.
  void Aplicar();
  // The line the edits go to (a unified line on a billing receipt).
  kux::TConta* Linha() const { return FLinha; }
  // Value + interest + extra charge + fine − discount, of the edits.
  platform::Decimal TotalDigitado() const;

 private:
  kux::TTransacao& transacao() const { return kux::TTransacao::GetInstance(); }
  bool faturamento() const { return transacao().EhRecebimentoFaturamento(); }
  bool temTitulo() const { return FLinha && FLinha->Titulo; }
  void preencher();
  void atualizarTotal();
  void regraTitulo();
  void regraTroco();
  void validarConta();
  void mudouHistorico();
  void copiarComplemento();
  platform::Decimal valor(const char* alias);

  kux::TConta* FLinha = nullptr;
  kux::TConta* FLinhaOriginal = nullptr;
  int FLista = 1;
  bool FBloqueado = false;
};
