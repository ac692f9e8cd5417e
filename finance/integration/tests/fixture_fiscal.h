/*
 * Prepares offices, clients, services and fiscal codes once per suite, and lets each test add
 * invoices, run the fiscal export and read back the files it wrote. The usual path is TresNotas or
 * Nota for the data, Processo for an export with its parameters filled in, Rodar to execute it and
 * Ler to fetch a file by name. Processo and Ler share the temporary folder FPasta, which is how
 * the output is found. Documents are deleted before each test, while the master data lasts for the
 * suite.
 */
#pragma once
// Office 1 (company 1, establishment 1, São Paulo) with three invoices of
// December 2026: 1/1 cancelled, 1/2 with an NFS-e number, a receivable and two
// items, 1/3 without receivables; 1/4 is of a client without municipality.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/process.h>
#include <platform/registry.h>

#include "ZuliDPExportFinFiscal.h"
#include "test_database.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fiscal_teste {

using namespace platform;

class BancoFiscal : public test::BancoTeste {
 protected:
  // Two ways of loading are used. Tables in the delete list are emptied and filled again; states,
  // municipalities, street types, companies and establishments are not emptied, so "update or
  // insert ... matching" overwrites the rows with the same key and leaves the others alone.
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    TransactionGuard g(con);
    for (const char* t : {"CONTARECEBER", "SERVICONOTAITEM", "SERVICONOTACOMPLEM", "SERVICONOTA", "CFGESCRITORIO",
                          "PESSOAFINANCEIRO", "CLIENTE", "SERVICOESCRIT", "CFOP", "ESCRITORIO"})
      con.ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    for (const auto& [uf, nome] : {std::pair{"SP", "SAO PAULO"}, std::pair{"SC", "SANTA CATARINA"}})
      con.ExecuteDirect("update or insert into ESTADO (SIGLAESTADO, NOMEESTADO) values (?, ?) matching (SIGLAESTADO)",
                        {uf, nome});
    // A municipality is matched by state and CODIGOMUNIC, the pair that establishments and clients
    // refer to. The other two numbers are further codes of the same place.
    const char* mun =
        "update or insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOESTAD)"
        " values (?, ?, ?, ?, ?) matching (SIGLAESTADO, CODIGOMUNIC)";
    con.ExecuteDirect(mun, {"SP", 100, 9100, "São Paulo", 355030});
    con.ExecuteDirect(mun, {"SC", 88, 9088, "Florianópolis", 420540});
    con.ExecuteDirect(mun, {"SC", 137, 9137, "Joinville", 420910});
    con.ExecuteDirect("update or insert into TIPOLOGRADOURO values (1, 'RUA') matching (CODIGOTIPOLOGRAD)");
    con.ExecuteDirect(
        "update or insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'EMPRESA')"
        " matching (CODIGOEMPRESA)");
    // Establishment 2 has a null street type, and 3 and 4 are in two different municipalities of
    // SC, so the choice of office selects the address case under test.
    const char* estab =
        "update or insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, CODIGOTIPOLOGRAD, SIGLAESTADO,"
        " CODIGOMUNIC) values (1, ?, ?, ?, ?, ?) matching (CODIGOEMPRESA, CODIGOESTAB)";
    con.ExecuteDirect(estab, {1, "MATRIZ", 1, "SP", 100});
    con.ExecuteDirect(estab, {2, "SEM LOGRADOURO", QVariant(), "SP", 100});
    con.ExecuteDirect(estab, {3, "FLORIPA", 1, "SC", 88});
    con.ExecuteDirect(estab, {4, "JOINVILLE", 1, "SC", 137});
    const char* escr =
        "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (?, ?, 1, ?)";
    // Office n belongs to establishment n, so office 3 stands for the one in Florianópolis.
    con.ExecuteDirect(escr, {1, "ESCRITORIO", 1});
    con.ExecuteDirect(escr, {2, "SEM LOGRADOURO", 2});
    con.ExecuteDirect(escr, {3, "FLORIPA", 3});
    con.ExecuteDirect(escr, {4, "JOINVILLE", 4});
    // The four offices share the same rates and flags, so differences between them come from the
    // establishment and its CFOP rows.
    for (int e : {1, 2, 3, 4})
      con.ExecuteDirect(
          "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
          " CODIGOHISTCONTCRED, ALIQISS, ALIQIRRF, ALIQINSS, ALIQCSLL, ALIQPIS, ALIQCOFINS, DEDUZIRRESSARCIMENTOS,"
          " SOMARDESCONTOS) values (?, '0', '0', 0, 0, 5, 1.5, 11, 1, 0.65, 3, '1', '1')",
          {e});
    const char* cfop =
        "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOTABCTBFISVLRCONTABIL) values (1, ?, ?, ?)";
    // Establishment, CFOP and posting table. Code 9002001 exists for establishment 1 with table 11
    // and for establishment 3 with table 33, so a lookup that ignores the establishment can be
    // noticed. Establishments 2 and 4 have no CFOP at all.
    for (auto [estab_, cf, tab] : {std::tuple{1, 9002001, 11}, std::tuple{1, 9002002, 12}, std::tuple{3, 9201001, 31},
                                   std::tuple{3, 9203002, 32}, std::tuple{3, 9002001, 33}})
      con.ExecuteDirect(cfop, {estab_, cf, tab});
    // The parameters are code, description, TIPOSERVICO, the ISS flag and the unit. Service 1 is
    // the one with ISS '1'.
    const char* servico =
        "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, IRRF,"
        " PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE, UNIDSERVICOESCRIT) values (?, ?, 0, ?, '0',"
        " '0', '0', '0', ?, '0', '0', 1, ?)";
    con.ExecuteDirect(servico, {1, "HONORÁRIOS CONTÁBEIS", 1, "1", "MES"});
    con.ExecuteDirect(servico, {2, "REEMBOLSO", 2, "0", "UN"});
    con.ExecuteDirect(servico, {3, "DESCONTO", -2, "0", "UN"});
    const char* cliente =
        "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, NOMEFANTASIACLIENTE, TIPOINSCR, INSCRFEDERAL,"
        " INSCRESTAD, ENDERECOCLIENTE, BAIRROENDERCLIENTE, CEPENDERCLIENTE, SIGLAESTADO, CODIGOMUNIC,"
        " DDDFONECLIENTE, NUMEROFONECLIENTE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // The accents matter: they show in the exported bytes which encoding was written. Client 1 has
    // TIPOINSCR 2 and client 2 has 1, so both kinds of registration occur.
    con.ExecuteDirect(cliente, {1, "Padaria Açaí Ltda", "Açaí", 2, "11.111.111/0001-11", "123456", "Rua da Praça",
                                "Centro", "01001-000", "SP", 100, "11", "5555-1234"});
    con.ExecuteDirect(cliente, {2, "José da Silva", "Zé", 1, "123.456.789-09", "ISENTO", "Av. Brasil", "Jardim",
                                "01002-000", "SP", 100, "11", "4444-0000"});
    // This client keeps the state SP but has a null municipality and empty address fields.
    con.ExecuteDirect(cliente,
                      {3, "Sem Endereço SA", "Sem", 2, "33.333.333/0001-33", "", "", "", "", "SP", QVariant(), "", ""});
    g.commit();
  }

  void SetUp() override {
    BancoTeste::SetUp();
    for (const char* t : {"CONTARECEBER", "SERVICONOTAITEM", "SERVICONOTACOMPLEM", "SERVICONOTA"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    // CFGESCRITORIO is not reloaded between tests, so a default description set by one test would
    // otherwise reach the next.
    FConexao->ExecuteDirect("update CFGESCRITORIO set DESCRPADRAOSERVICOS = null");
  }

  static QVariant D(const char* v) { return Decimal::fromString(QLatin1String(v)).toVariant(); }

  // Set the fields by name, in the order declared here, as C++ requires of designated
  // initializers; those left out keep their defaults.
  struct Valores {
    const char* bruto = "100";
    const char* baseIss = "0";
    const char* iss = "0";
    const char* baseIrrf = "0";
    const char* irrf = "0";
    const char* baseRetido = "0";
    const char* retido = "0";
    const char* aliqRetido = "0";
    const char* obs = "";
  };
  // The series is fixed at '1'. Gross, service and net value all receive bruto, so withheld tax
  // does not lower the net: with bruto 130 and irrf 1.5 the net stays 130. The binding puts the
  // IRRF base before the ISS base, the reverse of the struct. The note is read as UTF-8 because it
  // may contain accents.
  void Nota(int escrit, int numero, int cliente, int forma, const char* cancelada, Valores v,
            std::initializer_list<std::tuple<int, const char*, const char*>> itens, QDate emissao = {2026, 12, 5}) {
    FConexao->ExecuteDirect(
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS,"
        " VISTAPRAZO, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, CANCELADANS, BASEIRRF, BASECSLL,"
        " BASEPIS, BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS,"
        " VALORISS, VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL,"
        " ALIQPIS, ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO, OBSERVNOTA) values (?, '1', ?, ?, ?, ?, ?, ?, ?,"
        " 0, ?, ?, ?, 0, 0, 0, ?, 0, ?, ?, 0, 0, 0, ?, 0, ?, 1, current_timestamp, 1, 0, 0, 0, 0, 0, 0, ?, ?)",
        {escrit, numero, cliente, emissao, emissao, forma, D(v.bruto), D(v.bruto), D(v.bruto), cancelada, D(v.baseIrrf),
         D(v.baseIss), D(v.baseRetido), D(v.irrf), D(v.iss), D(v.retido), D(v.aliqRetido), QString::fromUtf8(v.obs)});
    // The sequence restarts at 1 for each invoice and follows the order of the list.
    int seq = 0;
    for (const auto& [servico, qtd, valor] : itens)
      FConexao->ExecuteDirect(
          "insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
          " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (?, '1', ?, ?, ?, ?, ?, ?)",
          {escrit, numero, ++seq, servico, D(qtd), D(valor), D(valor)});
  }
  // Adds the complement row with the NFS-e number to an invoice of office 1; an invoice without
  // this call has no such row.
  void NFSe(int numero, const char* nfse) {
    FConexao->ExecuteDirect(
        "insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO) values (1, '1', ?, ?)",
        {numero, nfse});
  }
  // Client 2, the value 100 and the emission date are fixed, so this fits invoices of client 2
  // such as 1/2.
  void Receber(int numero, const char* doc, QDate vcto) {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
        " STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, SERIENS, NUMERONS) values (1, ?, 2, ?, ?, 100, 1, 1,"
        " current_timestamp, 1, '1', ?)",
        {doc, QDate(2026, 12, 5), vcto, numero});
  }
  // The three invoices of the golden files, and one of a client without municipality.
  void TresNotas() {
    Nota(1, 1, 1, 1, "1", {.bruto = "100", .obs = "Nota cancelada"}, {{1, "1", "100"}});
    // The ISS base leaves out the 30 of service 2, whose ISS flag is '0': 130 - 30 = 100. At the
    // office's rates of 5 and 1.5 percent this gives 5 and 1.5.
    Nota(1, 2, 2, 2, "0",
         {.bruto = "130", .baseIss = "100", .iss = "5", .baseIrrf = "100", .irrf = "1.5", .obs = "Serviço de dezembro"},
         {{1, "2", "50"}, {2, "1", "30"}});
    NFSe(2, "202600000000123");
    // The later due date is inserted first, so reading by insertion and sorting by due date give
    // different orders.
    Receber(2, "NF2-A", {2027, 1, 20});
    Receber(2, "NF2-B", {2027, 1, 10});
    Nota(1, 3, 1, 1, "0", {.bruto = "80", .obs = "Sem recebíveis"}, {{1, "1", "80"}});
    Nota(1, 4, 3, 1, "0", {.bruto = "50"}, {{1, "1", "50"}});
  }

  using Valores_ = QList<QPair<QString, QString>>;
  // Creates the export through the registry and fills in a complete set of parameters for office 1
  // and December 2026, with FPasta as destination.
  DMPtr<TZuliDPExportFinFiscal> Processo(const Valores_& extras = {}) {
    auto p = CriarDMNovoAs<TZuliDPExportFinFiscal>("TZuliDPExportFinFiscal");
    Valores_ v{{"pCodigoEscrit", "1"}, {"pDataInicial", "01/12/2026"},    {"pDataFinal", "31/12/2026"},
               {"pMovimento", "1;2"},  {"GerarItensNota", "1"},           {"pDetalharPisCofins", "0"},
               {"pCSTISS", "1"},       {"pNaturezaAVista", "900201"},     {"pNaturezaAPrazo", "900202"},
               {"pTipo", "1"},         {"pArqDestinoNota", FPasta.path()}};
    // Extras are appended and the list is applied in order, so an extra with a known alias is set
    // after its default: {"pCodigoEscrit", "3"} follows the "1" set before it.
    v << extras;
    for (const auto& [alias, valor] : v) p->Param(alias).SetAsString(valor);
    return p;
  }
  RunResult Rodar(TZuliDPExportFinFiscal& p) { return ProcessRunner().run(p); }

  // Returns the raw bytes, without line end or charset conversion, as a comparison with golden
  // files needs. A missing file and an empty one both give an empty array, so a test that must
  // tell them apart has to check for the file itself.
  QByteArray Ler(const QString& nome) const {
    QFile f(FPasta.filePath(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // GoogleTest creates a new fixture object for each test, so each has its own folder, which is
  // deleted with the object.
  QTemporaryDir FPasta;
};

}  // namespace fiscal_teste
