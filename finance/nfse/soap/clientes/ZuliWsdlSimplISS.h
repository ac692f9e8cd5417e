#pragma once
// SimplISS (version 1): the batch sent in a hand-built envelope; the query
// and the cancellation written from data objects by one table of classes
// (optional elements only once set, decimals as their text) and their
// answers read back into data objects of the same table.
#include <platform/nfse.h>
#include <platform/xml.h>

#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ZuliCancelamentoClientes.h"

namespace zuli::nfse::soap {

QString NsSimplIssServico();      // S
QString NsSimplIssDados();        // D
QString NsSimplIssCredenciais();  // C

enum class TipoCampoSoap { Texto, Numero, Atributo, Objeto, Lista, XmlBruto };

struct CampoSoapDef {
  const char* nome;
  TipoCampoSoap tipo = TipoCampoSoap::Texto;
  const char* classe = nullptr;  // of an object, or of a list's items
  const char* item = nullptr;    // a list's item element
  bool obrigatorio = false;      // written also when not set (a number as 0)
  bool repete = false;           // the element itself repeats
};

struct ClasseSoapDef {
  const char* nome;
  QList<CampoSoapDef> campos;
};

// A table of classes: version 1's, version 2's.
using TabelaClassesSoap = QList<ClasseSoapDef>;
const TabelaClassesSoap& ClassesSimplIss();
const TabelaClassesSoap& ClassesSimplIssVersao2();

// One data object: the values and objects set on it, by element name.
class TnObjetoSoap {
 public:
  explicit TnObjetoSoap(QString classe = {}) : FClasse(std::move(classe)) {}
  const QString& classe() const { return FClasse; }
  TnObjetoSoap& Definir(const QString& campo, const QString& valor);
  // A new object in that element (or a new item of that list).
  TnObjetoSoap& Novo(const QString& campo, const QString& classe);
  bool Presente(const QString& campo) const;
  QString Valor(const QString& campo) const;
  const TnObjetoSoap* Objeto(const QString& campo) const;
  QList<const TnObjetoSoap*> Objetos(const QString& campo) const;

 private:
  QString FClasse;
  std::map<QString, QString> FValores;
  std::map<QString, std::vector<TnObjetoSoap>> FObjetos;
};

// The object's elements in its class's order, each qualified with `prefixo`.
QString SerializarSoap(const TabelaClassesSoap& tabela, const TnObjetoSoap& objeto, const QString& prefixo);
// The element's children read as an object of that class.
TnObjetoSoap LerObjetoSoap(const TabelaClassesSoap& tabela, const platform::XmlNode& no, const QString& classe);

class TWsdlServicoSimplISS : public platform::TWsdlServico {
 public:
  TWsdlServicoSimplISS(QString url, QString descricao, QString pastaLog, QString login, QString senha,
                       const char* chave);
  // The operation's request (one data object) with the credentials, posted;
  // the answer's result read as `classeResposta`.
  TnObjetoSoap ChamarOperacao(const QString& operacao, const TnObjetoSoap& pedido, const QString& classeResposta);
  QString MontarEnvelope(const QString& operacao, const TnObjetoSoap& pedido) const;

  platform::TnXMLDocument* FXmlDoc = nullptr;
  QString FLogin;
  QString FSenha;

 protected:
  const char* FChave;
  platform::TnXMLDocument FXmlProprio;
  QString FTextoResposta;  // the last answer as it came
};

// The operations that take an ABRASF document as it stands: the batch, and
// (TWsdlServicoSimplISSConsultarRps) the query of one RPS.
class TWsdlServicoSimplISSEnviar : public TWsdlServicoSimplISS {
 public:
  TWsdlServicoSimplISSEnviar(QString url, QString descricao, QString pastaLog, QString login, QString senha);
  QString Chamar(const QString& xml) override;
  QString MontarEnvelopeEnvio(const QString& xml) const;

 protected:
  TWsdlServicoSimplISSEnviar(QString url, QString descricao, QString pastaLog, QString login, QString senha,
                             const char* chave, QString operacao);
  QString FOperacao;
};

class TWsdlServicoSimplISSConsultarRps : public TWsdlServicoSimplISSEnviar {
 public:
  TWsdlServicoSimplISSConsultarRps(QString url, QString descricao, QString pastaLog, QString login, QString senha);
};

class TWsdlServicoSimplISSConsultar : public TWsdlServicoSimplISS {
 public:
  TWsdlServicoSimplISSConsultar(QString url, QString descricao, QString pastaLog, QString login, QString senha);
  QString Chamar(const QString& xml) override;
  TnObjetoSoap ChamarConsultarLoteRps(const QString& protocolo, const QString& inscricaoMunicipal);
  TnObjetoSoap FRespostaConsultarLoteRps;
  QString FProtocolo, FInscricaoMunicipal;
};

class TWsdlServicoSimplISSCancelar : public TWsdlServicoSimplISS, public zuli::cancelamento::TnClienteSimplIssCancelar {
 public:
  TWsdlServicoSimplISSCancelar(QString url, QString descricao, QString pastaLog, QString login, QString senha);
  // The answer's text; its reading kept in FRespostaCancelarNFse.
  QString Chamar(const QString& xml) override;
  TnObjetoSoap MontarPedido() const;
  // With a description, the request and the answer are logged in the log folder.
  TnObjetoSoap Cancelar(const QString& numeroNfse, const QString& inscricaoMunicipal, int codigoRais);
  void DefinirDescricao(const QString& descricao) override { FDescricao = descricao; }
  zuli::cancelamento::TnRespostaCancelarSimplIss ChamarCancelarNfse(const QString& numeroNfse,
                                                                    const QString& inscricaoMunicipal,
                                                                    int codigoRais) override;
  TnObjetoSoap FRespostaCancelarNFse;
  QString FNumeroNFse, FInscricaoMunicipal;
  int FCodigRaisMunic = 0;
};

// (address, description, log folder, login, password): the sender and the query.
using FabricaSimplIssServico = std::function<std::unique_ptr<TWsdlServicoSimplISS>(
    const QString& url, const QString& descricao, const QString& pastaLog, const QString& login, const QString& senha)>;

}  // namespace zuli::nfse::soap
