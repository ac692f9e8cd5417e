#pragma once
// The accounting engine the general financial module hands its documents
// to: it generates (kind 3) the entries of payables and transactions by
// their accounts' tables into KUXLCTOCTB with their link rows, exports
// (kind 1) the generated entries to a file of ours, or integrates (kind 2)
// them into the accounting module's LCTOCTB with origin "FN". Created through
// the factory, so that another engine (a test's) can stand in.
#include <platform/msgtree.h>

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace kux {

enum class TnTipoContabilizacao { tcExportacao = 1, tcIntegracao = 2, tcGeracao = 3 };

struct TMensagemContab {
  platform::TnTipoMensagem tipo = platform::TnTipoMensagem::ntMsgInformacao;
  QString texto;
  bool detalhe = false;  // belongs under the message before it
};

struct TParametrosContab {
  QDate inicio;
  QDate fim;
  int escritorio = 0;
  int tipo = 0;
  QList<int> fontes;  // source codes (TnGerarContabilizacao)
  QString arquivo;
  int opcao = 0;
  int documento = 0;  // one payable or transaction only; 0 every one of the period
};

class TnContabilizacaoKux {
 public:
  explicit TnContabilizacaoKux(TParametrosContab p) : FParametros(std::move(p)) {}
  virtual ~TnContabilizacaoKux() = default;
  virtual void Executar() = 0;
  // Whether a generation (kind 3) writes the source's entries: the data of
  // one it does not write is never deleted before it runs.
  virtual bool GeraFonte(int /*fonte*/) const { return true; }
  // Limits a generation to one payable (source 1) or transaction (2 to 4).
  void SetDocumento(int codigo) { FParametros.documento = codigo; }
  void SetGerarInscFederal(bool v) { FInscFederal = v; }
  bool GerarInscFederal() const { return FInscFederal; }
  const TParametrosContab& Parametros() const { return FParametros; }
  const QList<TMensagemContab>& Mensagens() const { return FMensagens; }
  // The path of the file an export wrote.
  const QString& ArquivoGerado() const { return FArquivoGerado; }

 protected:
  void Mensagem(platform::TnTipoMensagem tipo, const QString& texto, bool detalhe = false) {
    FMensagens.append({tipo, texto, detalhe});
  }
  TParametrosContab FParametros;
  bool FInscFederal = false;
  QList<TMensagemContab> FMensagens;
  QString FArquivoGerado;
};

class TnFactoryContabilizacaoKux {
 public:
  using Fabrica = std::function<std::unique_ptr<TnContabilizacaoKux>(const TParametrosContab&)>;
  static std::unique_ptr<TnContabilizacaoKux> NovaContabilizacao(const QDate& inicio, const QDate& fim, int escritorio,
                                                                 int tipo, const QList<int>& fontes,
                                                                 const QString& arquivo, int opcao);
  // Puts another engine in place (an empty one: the module's own) and gives the previous one.
  static Fabrica Instalar(Fabrica fabrica);
};

// Their names by code ("Recebimento" for 2); the code as text when unknown.
QString NomeFonteContab(int codigo);
// ";"-separated codes, each 0 when not a number.
QList<int> CodigosContab(const QString& texto);

}  // namespace kux
