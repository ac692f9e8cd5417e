#pragma once
// The desk of the general financial module: a bar of buttons, each opening
// one financial process as a tab of the desk. Every page's process is the
// framework's shared instance of its class with the suffix "DPAreaTrabalho",
// so a caller that asks for the same class and suffix drives the very page
// the desk shows.
#include <platform/process.h>

#include <QString>
#include <functional>
#include <vector>

class TnKuxDPAreaTrabalho : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnKuxDPAreaTrabalho(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  QString GetFormClass() const override { return QStringLiteral("TnKuxFPAreaTrabalho"); }
  QString MotivoSemTela() const override;
  // Closes every page.
  void Executar() override;

  struct Botao {
    QString nome, caption;
    bool visivel = true, habilitado = true, ligado = false;
  };
  // The bar as the running product shows it, top to bottom.
  const std::vector<Botao>& Botoes() const { return FBotoes; }
  const Botao* BotaoPorNome(const QString& nome) const;
  // A click on a bar button; a button without a handler does nothing.
  Q_INVOKABLE void ClicarBotao(const QString& nome);

  struct Pagina {
    QString nome;  // "tab" + the class name without its first letter
    QString classe, caption;
    platform::TnDMPowerParam* processo = nullptr;
  };
  const std::vector<Pagina>& Paginas() const { return FPaginas; }
  int PaginaAtiva() const { return FAtiva; }
  const Pagina* PaginaPorNome(const QString& nome) const;

  // Opens or brings forward the page of a class. A page already open whose
  // transaction cannot be closed stops the caller silently (EAbort).
  platform::TnDMPowerParam& CriarPagina(const QString& classe, const QString& caption);
  // Opens, for editing, the stored transaction that a search process names
  // in its parameters (pCodigoEscrit, pFinalidadeAcerto, pCodigoAcerto, pDataOper).
  Q_INVOKABLE void CriarDetalheTransacaoAutoEditar(platform::TnDMPowerParam& sender);

  // Set by the form: a page opened (to embed it) or closed, the active one changed.
  std::function<void(const Pagina&)> OnPaginaCriada;
  std::function<void(const Pagina&)> OnPaginaFechada;
  std::function<void(int)> OnPaginaAtivada;

  static QString NomeDaPagina(const QString& classe) { return QStringLiteral("tab") + classe.mid(1); }
  static QString Sufixo() { return QStringLiteral("DPAreaTrabalho"); }

 private:
  int escritorioDaSelecao() const;
  void conferirEscritorio() const;
  void abrirOperacao(int operacao);
  void abrirPorNome(const QString& classe, const QString& caption, bool conferir);
  void montarBotoes();
  void ativar(int indice);

  std::vector<Botao> FBotoes;
  std::vector<Pagina> FPaginas;
  int FAtiva = -1;
  bool FFlag = false;
};
