// What the program's headless batch query needs beside it in a test: system
// 41's call object posting to the test's peer, and an office 1 on system 41
// whose batches 7 and 9 have a protocol and whose invoices 1 to 3 of series
// "T" await their NFS-e.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>
#include <platform/soap.h>

#include "ZuliServicosConsulta.h"

ZULI_LIBRARY("ZuliConsultaTeste", "Zuli")

namespace {

class ServicoHttp : public platform::TWsdlServico {
 public:
  explicit ServicoHttp(const zuli::nfse::ConfigServicoWsdl& c) : TWsdlServico(c.url, c.descricao, c.pastaLog) {}
  QString Chamar(const QString& xml) override {
    const QString resposta =
        Postar(platform::EnvelopeComCorpo(xml), QStringLiteral("ConsultarLoteRps"), platform::SoapVersion::Soap11);
    return platform::TnSoapUtils::Desenvelopar(resposta, QStringLiteral("Body"));
  }
};

const zuli::nfse::RegistroServicoWsdl servico{
    "TWsdlServicoConsultarPB0096",
    [](const zuli::nfse::ConfigServicoWsdl& c) { return std::make_unique<ServicoHttp>(c); }};

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const QString url = qEnvironmentVariable("ZULI_TESTE_URL_CONSULTA");
  int n = con.ExecuteDirect(
      "UPDATE MUNICIPIO SET SISTEMANFSE = 41 WHERE EXISTS (SELECT 1 FROM ESTAB ES JOIN ESCRITORIO E ON"
      " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND"
      " ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)");
  con.ExecuteDirect("DELETE FROM CFGNFSE WHERE CODIGOCFGNFSE = 77");
  n += con.ExecuteDirect(
      "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES)"
      " VALUES (77, 'PREFEITURA DE TESTE', '2', ?)",
      {QStringLiteral("URLConsulta=") + url});
  n += con.ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 77 WHERE CODIGOESCRIT = 1");
  for (const int lote : {7, 9})
    n += con.ExecuteDirect(
        "UPDATE OR INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
        " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, ?, ?, CURRENT_TIMESTAMP, '1', 'T', 1, 3)",
        {lote, QStringLiteral("PROT-%1").arg(lote)});
  for (int nota = 1; nota <= 3; ++nota)
    n += con.ExecuteDirect(
        "UPDATE OR INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) VALUES (1, 'T', ?)", {nota});
  return n;
}

const platform::DemoStep passo{990, QStringLiteral("Escritório de teste da consulta de lotes RPS"), Preparar};

}  // namespace
