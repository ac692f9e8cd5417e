// What the program's headless cancellation needs beside it in a test: a
// provider canceller for system 154 that answers at once, the call objects of
// NotaControl and PR0094 over the generic SOAP call, and an office 1 on
// system 154 (or on the one ZULI_TESTE_SISTEMA names, its addresses under
// ZULI_TESTE_URL) with invoices 4 and 5 of series "T" that carry their NFS-e.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

#include "ZuliCancelamentoNfse.h"
#include "ZuliCancelarNfseAbrasfGenerico.h"
#include "ZuliNFSeFactory.h"
#include "ZuliWsdlServicoGenerico.h"

ZULI_LIBRARY("ZuliCancelamentoTeste", "Zuli")

namespace {

// It keeps no state and sends nothing: the answer depends solely on the invoice summary in the
// request, so repeated calls with the same request give the same response.
class CanceladorTeste : public zuli::nfse::TnCanceladorNfse {
 public:
  zuli::nfse::TnCanceladorNfseResponse Exec(const zuli::nfse::TnCanceladorNfseRequest& req) override {
    zuli::nfse::TnCanceladorNfseResponse r;
    r.Sucesso = true;
    // Invoice 5 comes back as a mere request and any other number, such as 4, as a finished
    // cancellation, so the two invoices written by Preparar cover both outcomes.
    r.SomenteSolicitacao = req.NfseResumo.NumeroNS == 5;
    // A fixed moment instead of the clock keeps results repeatable, and it falls after the issue
    // date 2026-12-10 that Preparar gives the invoices.
    r.DataCancelamento = QDateTime(QDate(2026, 12, 28), QTime(10, 0));
    r.ExtensaoArquivo = QStringLiteral("txt");
    r.Conteudo = QStringLiteral("Cancelamento solicitado: NFS-e %1").arg(req.NfseResumo.NfseNumero);
    return r;
  }
};

// The key must match the canceller entry of system 154 in the factory's table.
// PegarClasseCancelarNfse asks the registry for a FabricaCanceladorNfse, hence the lambda is
// wrapped in exactly that type.
const zuli::nfse::ObjetoNfseRegistrar cancelador(QStringLiteral("TnCanceladorNfseEddyData"),
                                                 zuli::nfse::FabricaCanceladorNfse([] {
                                                   return std::make_unique<CanceladorTeste>();
                                                 }));

const zuli::nfse::ObjetoNfseRegistrar portaNotaControl(
    QStringLiteral("GetServicosSoap"),
    zuli::cancelamento::FabricaClienteCancelamento([](const QString& url, const QString& pasta,
                                                      platform::TnXMLDocument*, platform::TnSistemaNFSe) {
      return std::unique_ptr<platform::TWsdlServico>(
          new TWsdlServicoGenerico(url, {}, {}, QStringLiteral("CancelarNfseResult"), {}, {}, pasta, false));
    }));

// The factory's table has no entry with this name, so PegarClasseCancelarNfse does not lead here;
// the object is reached by looking up the name itself.
const zuli::nfse::ObjetoNfseRegistrar canceladorPR0094(
    QStringLiteral("TCanceladorNFSePR0094"),
    zuli::nfse::FabricaChamadaCancelamento([](int escrit, const QString& pasta, platform::TnXMLDocument* doc) {
      return zuli::nfse::NovoCancelador<TZuliCancelarNfseAbrasfGenerico>(escrit, pasta, doc);
    }));

// Can be run again on the same database: row 78 is deleted before its insert, and the invoices are
// updated if they exist. The result adds up what the statements return, except the DELETE.
int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  // Unset means 154. A value that is set but is not a whole number reads as 0, which takes the
  // branch below and is also what MUNICIPIO receives.
  const int sistema =
      qEnvironmentVariableIsSet("ZULI_TESTE_SISTEMA") ? qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA") : 154;
  int n = 0;
  if (sistema != 154) {
    const QString url = qEnvironmentVariable("ZULI_TESTE_URL");
    // Each service gets its own path under the base address, so a test server can tell the calls
    // apart. The entries become key=value lines of a single CONFIGURACOES text.
    const QStringList cfg{"CancelarNfseEnvio=" + url + "/betha", "XmlNs=http://www.betha.com.br/e-nota",
                          "URLAmbiente=" + url + "/nc",          "XmlNsCancelarNfseEnvio=http://nc/envio",
                          "NsTiposComplexos=http://nc/tipos",    "URLCancelamento=" + url + "/pr0094"};
    con.ExecuteDirect("DELETE FROM CFGNFSE WHERE CODIGOCFGNFSE = 78");
    n += con.ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES)"
        " VALUES (78, 'PREFEITURA DE TESTE', '2', ?)",
        {cfg.join(QStringLiteral("\r\n"))});
    // Comes after the insert, so the office points to a configuration that already exists.
    n += con.ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 78 WHERE CODIGOESCRIT = 1");
  }
  // The system belongs to the city, not the office: office 1 leads to its establishment, whose
  // state and city code select the MUNICIPIO row.
  n += con.ExecuteDirect(
      "UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE EXISTS (SELECT 1 FROM ESTAB ES JOIN ESCRITORIO E ON"
      " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND"
      " ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)",
      {sistema});
  const QVariant cliente =
      con.PrimeiraLinha("SELECT MIN(CODIGOCLIENTE) FROM CLIENTE").value_or(QVariantList{1}).value(0);
  for (int nota : {4, 5}) {
    // The amounts agree with each other: ISS base 100 at rate 2 gives VALORISS 2, and the other
    // taxes stay at zero.
    n += con.ExecuteDirect(
        "UPDATE OR INSERT INTO SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS,"
        " DATABASENS, VISTAPRAZO, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL, BASEPIS,"
        " BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS,"
        " VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS,"
        " ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) VALUES (1, 'T', ?, ?, '2026-12-10', '2026-12-01', 1, 100,"
        " 100, 0, 100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1, CURRENT_TIMESTAMP, 1, 0, 0, 0, 0, 2, 0, 0)",
        {nota, cliente});
    // Invoice 4 gets NFS-e number 9004 and invoice 5 gets 9005. A rerun sets NFSESTATUS back to
    // '1', whatever an earlier cancellation left there.
    n += con.ExecuteDirect(
        "UPDATE OR INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO, NFSECODIGOVERIF,"
        " NFSESTATUS) VALUES (1, 'T', ?, ?, 'V1', '1')",
        {nota, QStringLiteral("900%1").arg(nota)});
  }
  return n;
}

const platform::DemoStep passo{56, QStringLiteral("Escritório de teste do cancelamento de NFS-e"), Preparar};

}  // namespace
