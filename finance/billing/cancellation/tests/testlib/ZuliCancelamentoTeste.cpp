// What the program's headless cancellation needs beside it in a test: a
// provider canceller for system 154 that answers at once, and an office 1 on
// system 154 with invoices 4 and 5 of series "T" that carry their NFS-e.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

#include "ZuliNFSeFactory.h"

ZULI_LIBRARY("ZuliCancelamentoTeste", "Zuli")

namespace {

// Stands in for the provider and answers from the request alone, so the outcome of a run is known
// beforehand. Each request succeeds.
class CanceladorTeste : public zuli::nfse::TnCanceladorNfse {
 public:
  zuli::nfse::TnCanceladorNfseResponse Exec(const zuli::nfse::TnCanceladorNfseRequest& req) override {
    zuli::nfse::TnCanceladorNfseResponse r;
    r.Sucesso = true;
    // Invoice 5 is reported as merely requested and 4 as cancelled, which lets one run cover both
    // outcomes.
    r.SomenteSolicitacao = req.NfseResumo.NumeroNS == 5;
    // A fixed moment, not the clock, keeps the answer the same on each run.
    r.DataCancelamento = QDateTime(QDate(2026, 12, 28), QTime(10, 0));
    r.ExtensaoArquivo = QStringLiteral("txt");
    r.Conteudo = QStringLiteral("Cancelamento solicitado: NFS-e %1").arg(req.NfseResumo.NfseNumero);
    return r;
  }
};

// Registers the canceller under its class name while the library loads, so it is in place before a
// cancellation asks the factory for it.
const zuli::nfse::ObjetoNfseRegistrar cancelador(QStringLiteral("TnCanceladorNfseEddyData"),
                                                 zuli::nfse::FabricaCanceladorNfse([] {
                                                   return std::make_unique<CanceladorTeste>();
                                                 }));

// Prepares the data the headless tests rely on and returns the number of rows touched.
int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  // Follows the office to its establishment and from there to the municipality, which decides the
  // NFS-e system used.
  int n = con.ExecuteDirect(
      "UPDATE MUNICIPIO SET SISTEMANFSE = 154 WHERE EXISTS (SELECT 1 FROM ESTAB ES JOIN ESCRITORIO E ON"
      " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND"
      " ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)");
  const QVariant cliente =
      con.PrimeiraLinha("SELECT MIN(CODIGOCLIENTE) FROM CLIENTE").value_or(QVariantList{1}).value(0);
  // UPDATE OR INSERT matches on the primary key in Firebird, so preparing the same database again
  // rewrites the two invoices and does not duplicate them. The issue date falls inside the
  // December period the tests select.
  for (int nota : {4, 5}) {
    n += con.ExecuteDirect(
        "UPDATE OR INSERT INTO SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS,"
        " DATABASENS, VISTAPRAZO, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL, BASEPIS,"
        " BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS,"
        " VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS,"
        " ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) VALUES (1, 'T', ?, ?, '2026-12-10', '2026-12-01', 1, 100,"
        " 100, 0, 100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1, CURRENT_TIMESTAMP, 1, 0, 0, 0, 0, 2, 0, 0)",
        {nota, cliente});
    // Marks the invoice as having an NFS-e: invoice 4 gets number 9004, code V1 and status 1.
    n += con.ExecuteDirect(
        "UPDATE OR INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO, NFSECODIGOVERIF,"
        " NFSESTATUS) VALUES (1, 'T', ?, ?, 'V1', '1')",
        {nota, QStringLiteral("900%1").arg(nota)});
  }
  return n;
}

const platform::DemoStep passo{56, QStringLiteral("Escritório de teste do cancelamento de NFS-e"), Preparar};

}  // namespace
