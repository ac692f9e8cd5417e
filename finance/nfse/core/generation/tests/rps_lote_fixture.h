#pragma once
// BaseRps with what the provider suites ask of a batch run: their clients,
// the town's system, the factory's generator or query run with what it left
// for the user, and the office's counters a run moves.
#include <platform/error.h>
#include <platform/process.h>

#include <QFile>

#include <initializer_list>
#include <string>

#include "ZuliNFSeFactory.h"
#include "rps_fixture.h"

namespace zuli::test {

// A case a generator refuses: what the test changes and the reason it shows.
struct Recusa {
  const char* nome;
  const char* sql;
  const char* mensagem;
};

// A service's answer to a send, and the lines the run's messages then hold.
struct RespostaDoServico {
  std::string corpo;
  int status;
  QStringList esperado;
};

class BaseRpsLote : public BaseRps {
 protected:
  // The refused run's messages name the reason and the refusal; no file
  // `arquivo` in the test folder and the office's next number kept at 6.
  void SemLote(const QString& texto, const char* motivo, const QString& arquivo,
               const char* recusa = "Lote RPS não gerado.") {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(motivo))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8(recusa))) << texto.toStdString();
    EXPECT_FALSE(QFile::exists(FPasta.filePath(arquivo)));
    EXPECT_EQ(NumeroLote(), 6);
  }
  // Clients 8, 9, … in those towns, each with its contract with office 1;
  // false when an earlier suite of the binary made them.
  static bool NovosClientes(std::initializer_list<int> municipios) {
    if (platform::nDMSQLDataSet().PegarTemRegistro("CLIENTE", "CODIGOCLIENTE", "CODIGOCLIENTE = 8")) return false;
    int codigo = 8;
    for (int municipio : municipios) {
      cliente(codigo, "SC", municipio);
      contrato(1, codigo++);
    }
    return true;
  }
  // Office 1 on configuration 1 alone: those keys, in that environment.
  void ConfiguracaoNfse(const QString& chaves, const char* ambiente = "2", const char* descricao = "Teste") {
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) VALUES (1, ?, ?, ?)",
        {QString::fromUtf8(descricao), QString::fromLatin1(ambiente), chaves});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
  }
  // Client 10 in São José (SC) with its contract with office 1, once per database.
  static void ClienteDeSaoJose() {
    if (platform::nDMSQLDataSet().PegarTemRegistro("CLIENTE", "CODIGOCLIENTE", "CODIGOCLIENTE = 10")) return;
    platform::nDMConexao().ExecuteDirect(
        "INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOFEDERAL, CODIGORAIS)"
        " VALUES ('SC', 8300, 4216602, ?, 4216602, 8300)",
        {QStringLiteral("São José")});
    cliente(10, "SC", 8300);
    contrato(1, 10);
  }
  static void SistemaNfse(int codigo) {
    platform::nDMConexao().ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE CODIGOMUNIC = 8105", {codigo});
  }
  // The refusal that stopped the run, then the messages of its tree.
  static QString Executar(platform::TnDMPowerParam& p) {
    QString erro;
    try {
      p.Executar();
    } catch (const platform::Error& e) {
      erro = "[Exceção] " + e.mensagem() + "\n";
    }
    return erro + p.GetMsgTreeLista()->toText();
  }
  // The run's refusal alone on the first line, then the messages of its tree:
  // how the object-model suites read a run.
  static QString ExecutarEmLinhas(platform::TnDMPowerParam& p) {
    QString erro;
    try {
      p.Executar();
    } catch (const platform::Error& e) {
      erro = e.mensagem();
    }
    return erro + "\n" + p.GetMsgTreeLista()->toText();
  }
  // The system's generator over office 1's invoices `inicio` to `fim` of that
  // series, into the test folder; a null one fails the test.
  platform::DMPtr<platform::TnDMPowerParam> Gerador(int sistema, int inicio, int fim,
                                                    const QString& lote = QStringLiteral("7"),
                                                    const QString& serie = QStringLiteral("A"),
                                                    bool ignorarEnvio = false) {
    platform::DMPtr<platform::TnDMPowerParam> p =
        zuli::nfse::TnNfseFactory::CriarDPGerarLote(static_cast<platform::TnSistemaNFSe>(sistema), ignorarEnvio);
    EXPECT_NE(p.get(), nullptr);
    if (!p) return p;
    for (const auto& [alias, valor] :
         {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", serie},
          std::pair{"pNumNotaInicio", QString::number(inicio)}, std::pair{"pNumNotaFinal", QString::number(fim)},
          std::pair{"pLote", lote}, std::pair{"pPath", FPasta.path() + "/"}})
      p->Param(alias).SetAsString(valor);
    return p;
  }
  QString GerarLote(int sistema, int inicio, int fim, int lote = 7, const QString& serie = QStringLiteral("A")) {
    const auto p = Gerador(sistema, inicio, fim, QString::number(lote), serie);
    return p ? Executar(*p) : QString();
  }
  // The system's query of office 1's batch into the test folder.
  QString ConsultarLote(int sistema, int lote = 7) {
    platform::DMPtr<platform::TnDMPowerParam> q =
        zuli::nfse::TnNfseFactory::CriarDPConsulta(static_cast<platform::TnSistemaNFSe>(sistema));
    q->Param("pCodigoEscrit").SetAsInteger(1);
    q->Param("pNumeroLoteRPS").SetAsInteger(lote);
    q->Param("pPastaDestino").SetAsString(FPasta.path() + "/");
    return Executar(*q);
  }
  static qint64 Protocolos() {
    return platform::nDMSQLDataSet().PegarQtdRegistro("LOTERPSPROTOCOLO", "CODIGOESCRIT", "1 = 1");
  }
  static qint64 Marcadas() {
    return platform::nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "CODIGOESCRIT", "NFSENUMERO IS NOT NULL");
  }
};

}  // namespace zuli::test
