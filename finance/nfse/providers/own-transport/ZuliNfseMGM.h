#pragma once
// MGM (system 97): the flat request documents whose values travel as the
// string parameters of its RPC/encoded port webservicePortType, and the three
// calls on it. The namespace and action hosts are the office configuration's
// keys "NamespaceServico" and "HostAcao"; the endpoint is URLEnvio,
// URLConsulta or URLCancelamento itself (no description is read at run time).
#include <platform/nfse.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace zuli::nfse::mgm {

// A flat request: an element is made the first time it is written or read,
// after the others; a rewrite keeps its place; an unknown name is refused.
class TnNfseMGM {
 public:
  TnNfseMGM(QString raiz, const QStringList& nomes) : FRaiz(std::move(raiz)), FNomes(nomes) {}
  QString Valor(const QString& nome);
  void Definir(const QString& nome, const QString& valor);
  // The document's text, with `pass` emptied: what the logs keep.
  QString XmlParaLog() const;
  const QString& Raiz() const { return FRaiz; }

 private:
  qsizetype Indice(const QString& nome);
  QString FRaiz;
  QStringList FNomes;
  QList<QPair<QString, QString>> FValores;
};

// The 113 elements of EnvNfeRequest (the first 110 are EnvNfe's parameters).
const QStringList& ElementosEnvio();
// The parameters of EnvNfe, in order.
QStringList ParametrosEnvNfe();
TnNfseMGM NewNfseEnvio();
TnNfseMGM NewNfseConsulta();
// CancelaNfe's parameters: the five of both documents, then `tipo` and `obs`.
TnNfseMGM NewNfseCancela();

// One call of the port: the document's values as the operation's parts; the
// answer is the first `okk` of the array, or the refusal text of an empty one.
class TnWsdlServicoMGM : public platform::TWsdlServico {
 public:
  TnWsdlServicoMGM(TnNfseMGM& dados, const platform::TCfgNfse& cfg, const QString& chaveUrl, QString descricao,
                   QString pastaLog);

 protected:
  QString ChamarOperacao(const QString& servico, const QString& operacao, const QList<platform::SoapPart>& partes);
  TnNfseMGM& FDados;
  QString FHostNamespace, FHostAcao;
};

class TnWsdlServicoMGMEnvio : public TnWsdlServicoMGM {
 public:
  using TnWsdlServicoMGM::TnWsdlServicoMGM;
  QString Chamar(const QString& xml) override;
};

class TnWsdlServicoMGMConsulta : public TnWsdlServicoMGM {
 public:
  using TnWsdlServicoMGM::TnWsdlServicoMGM;
  QString Chamar(const QString& xml) override;
};

// The cancellation of an NFS-e; no routine of ours cancels through it yet, so
// it is found by name, like the other systems' call objects.
class TnWsdlServicoMGMCancela : public TnWsdlServicoMGM {
 public:
  using TnWsdlServicoMGM::TnWsdlServicoMGM;
  QString Chamar(const QString& xml) override;
};
inline const char* const NomeClienteMGMCancela = "TnWsdlServicoMGMCancela";
// (request document, office configuration, log name, log folder); the address
// is the configuration's URLCancelamento.
using FabricaMGMCancela = std::function<std::unique_ptr<TnWsdlServicoMGM>(
    TnNfseMGM& dados, const platform::TCfgNfse& cfg, const QString& descricao, const QString& pastaLog)>;

// One invoice of the office as ConsultaNfe asks for it; the query's copies
// are `nomeLog` in `pasta` (ending in a separator).
struct NotaMgm {
  int escritorio = 0;
  QString cnpj, serie;
  qint64 numero = 0;
  QString pasta, nomeLog;
};
// Its NFS-e, read from the page the service's answer names (`sucesso`); else
// why not, in `mensagem` (the answer itself when it names no page). `aviso`
// gets what the clerk is told on the way.
platform::TRetornoWS ConsultarNotaMgm(const platform::TCfgNfse& cfg, const NotaMgm& nota,
                                      const std::function<void(const QString&)>& aviso);

}  // namespace zuli::nfse::mgm
