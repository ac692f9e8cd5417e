// The demo office on one of the process providers for the program's headless
// runs: its municipality takes the system ZULI_TESTE_SISTEMA names, its NFS-e
// configuration points at ZULI_TESTE_URL, and the municipalities' clients
// are doubles that post the text as handed to them (in place of any real one).
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

#include "escritorio_de_teste.h"
#include <platform/nfse.h>

#include <QRegularExpression>
#include <list>

#include "ZuliNFSeFactory.h"
#include "ZuliServicosConsulta.h"

ZULI_LIBRARY("ZuliProvedoresProcessoTeste", "Zuli")

namespace {

using namespace zuli::escritorio_teste;

class ClienteDuble : public platform::TWsdlServico {
 public:
  explicit ClienteDuble(const zuli::nfse::ConfigServicoWsdl& c) : TWsdlServico(c.url, c.descricao, c.pastaLog) {}
  QString Chamar(const QString& xml) override {
    return Postar(xml, QString(FDescricao).remove(QRegularExpression(QStringLiteral("_\\d+$"))),
                  platform::SoapVersion::Soap11);
  }
};

struct Dubles {
  std::list<zuli::nfse::RegistroServicoWsdl> registros;
  Dubles() {
    for (const char* nome :
         {"TWsdlServicoEnviarRN0089", "TWsdlServicoConsultaSituacaoRN0089", "TWsdlServicoConsultaLoteRN0089",
          "TWsdlServicoEnviarMG0420", "TWsdlServicoConsultaSituacaoMG0420", "TWsdlServicoConsultaLoteMG0420",
          "TWsdlServicoConsultarSituacaoLoteRS0399", "TWsdlServicoConsultarLoteRS0399", "TWsdlServicoEnviarPronim",
          "TWsdlServicoConsultaSituacaoPronim", "TWsdlServicoConsultaLotePronim", "TWsdlServicoEnviarOlindaPE",
          "TWsdlServicoEnviarConsultarSituacaoLoteOlindaPE", "TWsdlServicoConsultarLoteOlindaPE",
          "TWsdlServicoEnviarPR0350", "TWsdlServicoConsultarSituacaoLotePR0350", "TWsdlServicoConsultarLotePR0350"})
      registros.emplace_back(QString::fromLatin1(nome),
                             [](const zuli::nfse::ConfigServicoWsdl& c) { return std::make_unique<ClienteDuble>(c); });
  }
};
const Dubles dubles;

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const int sistema = qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA");
  QStringList cfg{"URLEnvio=" + Endereco("/envio"), "URLConsulta=" + Endereco("/consulta"),
                  "URLConsultaSituacao=" + Endereco("/consulta"), "URLConsultaLote=" + Endereco("/consulta"),
                  QStringLiteral("NamespaceServico=urn:nfse-remessa-teste"), "Url=" + Endereco("/curitiba"),
                  QStringLiteral("Login=11222333000181"),
                  // Itajaí's own schema namespace; PR0350's is the host of its published schemas.
                  qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA") == 12
                      ? QStringLiteral("NamespaceSchema=urn:nfse-itajai-teste")
                      : QStringLiteral("NamespaceSchema=http://www.ginfes.com.br")};
  // Curitiba's query names its actions after the provider's base.
  if (sistema == 13) cfg << QStringLiteral("SoapActionBase=http://www.e-governeapps2.com.br");
  // GovDigital's generic client takes its actions and answer elements from the configuration.
  if (sistema == 17)
    cfg << QStringLiteral("SoapActionEnvio=urn:gov:Recepcionar") << QStringLiteral("ElementoRespostaEnvio=outputXML")
        << QStringLiteral("SoapActionConsultaLote=urn:gov:Consultar")
        << QStringLiteral("ElementoRetornoConsultaLote=outputXML");
  int n = EscritorioDoTeste(con, 79, "2", cfg);
  n += Complementos(con);
  n += con.ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = 51 WHERE CODIGOESCRIT = 1");
  // GeisWeb takes natures 1 to 4 only.
  if (qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA") == 28)
    n += con.ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = 1 WHERE CODIGOESCRIT = 1");
  n += con.ExecuteDirect(
      "UPDATE SERVICONOTACOMPLEM SET CODIGOTRIBMUNICSERVICO = '012345678' WHERE CODIGOESCRIT = 1 AND"
      " CODIGOTRIBMUNICSERVICO IS NULL");
  // Pronim's version 3 sends the client's telephone with its area code.
  if (sistema == 96)
    n += con.ExecuteDirect(
        "UPDATE CLIENTE SET DDDFONECLIENTE = '48', NUMEROFONECLIENTE = '32220000' WHERE EXISTS (SELECT 1 FROM"
        " SERVICONOTA N WHERE N.CODIGOESCRIT = 1 AND N.CODIGOCLIENTE = CLIENTE.CODIGOCLIENTE)");
  return n;
}

const platform::DemoStep passo{993, QStringLiteral("Escritório de teste num provedor de NFS-e de processo"), Preparar};

}  // namespace
