/*
 * Gives the cancellation's tests a known database and the means to read it back. The office is
 * seeded once per suite, while each test starts with the cancellation's tables emptied. A test
 * then adds invoices with nota or notaCompleta, hangs a receipt or complement on them, and picks a
 * municipal system where NFS-e matters. It builds a run with processo, executes it, and checks the
 * outcome through the message text, single values or a dump of the tables. The table list serves
 * both the emptying and the dump, so a table added there is covered by both.
 */
#pragma once
// Office 1 in Florianópolis with client 7 and invoices of series A issued in
// December 2026: `notaCompleta` hangs on one invoice everything that the
// cancellation removes or releases.
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/nfse.h>
#include <platform/registry.h>
#include <platform/settings.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "escritorio_sc.h"
#include "ZuliDPCancelarExcluirNotaFiscal.h"
#include "test_database.h"

namespace zuli::test {

// Every table the cancellation touches, in a fixed order.
inline const char* const TabelasCancelamento[] = {"SERVICONOTA",
                                                  "SERVICONOTACOMPLEM",
                                                  "SERVICONOTAITEM",
                                                  "SERVICONOTAIMPOSTO",
                                                  "SNBASEIMPDET",
                                                  "SERVICOVARIAVEL",
                                                  "CONTARECEBER",
                                                  "CONTARECEBIDA",
                                                  "SERVICONOTACTB",
                                                  "KUXLCTOGER",
                                                  "KUXLCTOCTB",
                                                  "LCTOCTB",
                                                  "KUXACERTOCXFINSERVICONOTA",
                                                  "KUXACERTO",
                                                  "PROTOCOLOITEM",
                                                  "SERVICOFIXOFATURADO",
                                                  "LOTERPSPROTOCOLO"};

// Set-up here clears the listed tables and SISTEMANFSE, but not CFGNFSE or the office's link to
// it; a test that depends on those calls SemCfgNfse first.
class BaseCancelamento : public platform::test::BancoTeste {
 protected:
  // Runs once for the suite, and later rows lean on earlier ones: the establishment names
  // municipality 8105 and company 1, and the office names company 1 with establishment 1. Tests
  // should leave these rows in place, since SetUp does not insert them again.
  static void SetUpTestSuite() {
    platform::test::EscritorioUmaVez({
        "INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOFEDERAL, CODIGORAIS,"
        " CODIGOESTAD) VALUES ('SC', 8105, 4205407, 'FLORIANOPOLIS', 42054071, 4205407, 42)",
        "INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'ESCRITORIO')",
        "INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, INSCRMUNIC,"
        " SIGLAESTADO, CODIGOMUNIC) VALUES (1, 1, 'CONTABIL ILHA LTDA', 2, '11.222.333/0001-81', '123.45', 'SC',"
        " 8105)",
        "INSERT INTO ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB)"
        " VALUES (1, 'ESCRITORIO ILHA', 1, 1)",
    });
  }
  void SetUp() override {
    BancoTeste::SetUp();
    // The consequences question is asked only where a test says so.
    platform::Settings::current().setValue("modoTeste", true);
    // Emptying the tables lets each test reuse the same fixed keys, such as invoice 5, accounting
    // keys 901 to 903 and settlement 41, without meeting rows of the test before.
    for (const char* t : TabelasCancelamento) FConexao->ExecuteDirect(QStringLiteral("DELETE FROM %1").arg(t));
    // A system chosen by an earlier test through sistema would otherwise still be set on the
    // municipality.
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 0");
    // The folder is handed to runs of operation 3, so a test stops here if it could not be
    // created.
    ASSERT_TRUE(FPasta.isValid());
  }

  // No NFS-e configuration, and no certificate kept from an earlier test.
  void SemCfgNfse() {
    platform::TnUtilNFSE::EsquecerCertificado();
    // The office lets go of its configuration before the rows are deleted, so it never points at
    // one that is gone.
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
  }
  // Office 1 on the municipality's system `codigo`, with these configuration keys.
  void sistema(int codigo, const QString& chaves = {}) {
    // There is no condition, so every municipality gets the system, not only the office's own.
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = ?", {codigo});
    // The configuration always takes code 1, so a second call needs SemCfgNfse in between or it
    // inserts the same code again.
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) VALUES (1, 'Teste', '2', ?)",
        {chaves});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
  }

  // The amounts fit together: 1000 gross less 15 of IRRF (1.5%) gives the 985 net, which is also
  // the receivable's value; the other taxes are stored but not deducted. The base date is the
  // first day of the issue month, so 10/12/2026 gives 01/12/2026. The default issue date lies
  // inside the period that processo asks for.
  void nota(int numero, const QDate& emissao = QDate(2026, 12, 10), int cliente = 7) {
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS,"
        " VISTAPRAZO, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL, BASEPIS,"
        " BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS,"
        " VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS,"
        " ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) VALUES (1, 'A', ?, ?, ?, ?, 1, 1000, 1000, 0, 985, 1000,"
        " 1000, 1000, 1000, 1000, 0, 1000, 15, 10, 6.5, 30, 20, 0, 20, 1, CURRENT_TIMESTAMP, 1, 1.5, 1, 0.65, 3, 2,"
        " 0, 2)",
        {numero, cliente, emissao, QDate(emissao.year(), emissao.month(), 1)});
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
        " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) VALUES (1, 'A', ?, 1, 1, 1, 1000, 1000)",
        {numero});
    // The document number is the series followed by the invoice number, so invoice 5 gets "A5",
    // due ten days after issue. That text is what recebimento expects.
    FConexao->ExecuteDirect(
        "INSERT INTO CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR,"
        " DATAVCTOCR, VALORCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) VALUES (1, ?, ?, 'A', ?, ?, ?, 985, 1,"
        " CURRENT_TIMESTAMP, 1)",
        {QStringLiteral("A%1").arg(numero), cliente, numero, emissao, emissao.addDays(10)});
  }
  // Without `nfse` the number is stored as null, which gives an invoice that has a complement but
  // no NFS-e number. The verification code follows the invoice, "V5" for invoice 5.
  void complemento(int numero, const QVariant& nfse = QVariant()) {
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, SIGLAESTADOLOCALPREST,"
        " CODIGOMUNICLOCALPREST, NFSENUMERO, NFSECODIGOVERIF, NFSESTATUS) VALUES (1, 'A', ?, 'SC', 8105, ?, ?, '1')",
        {numero, nfse, QStringLiteral("V%1").arg(numero)});
  }
  // Settles the whole 985 of a receivable made by nota, for example "A5". The sequence is fixed at
  // 1, so call it once per document.
  void recebimento(const QString& documento) {
    FConexao->ExecuteDirect(
        "INSERT INTO CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, CODIGOUSUARIO,"
        " DATAHORALCTO, ORIGEMDADO) VALUES (1, ?, 1, '2026-12-20', 985, 1, CURRENT_TIMESTAMP, 1)",
        {documento});
  }
  // Invoice 5 with its complement, a tax row and its detail, a variable
  // service, two accounting keys, a cash settlement (of kind `tipoAcerto`), a
  // protocol item and a billed fixed service.
  void notaCompleta(int tipoAcerto = 1) {
    // The invoice has to exist before the statements below, because one of them is an UPDATE that
    // ties it to its protocol item.
    nota(5);
    complemento(5, QStringLiteral("202600000000055"));
    // Some rows are deliberately not invoice 5's own: key 903 belongs to invoice 6, and one billed
    // fixed service is of November while the other matches the invoice's base month, December.
    // They show whether a run reaches too far. Of the invoice's two keys, 901 has its entry in
    // KUXLCTOCTB with a KUXLCTOGER row, and 902 has its entry in LCTOCTB, so both places are
    // exercised.
    const char* sqls[] = {
        "INSERT INTO SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, CODIGOIMPOSTO,"
        " VARIACAOIMPOSTO, VALORBRUTO, VALORSERVICO, VALORBONIF, BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO)"
        " VALUES (1, 'A', 5, 1, 3, 1, 0, 1000, 1000, 0, 1000, 20, 2)",
        "INSERT INTO SNBASEIMPDET (ID, CODIGOESCRIT, SERIENS, NUMERONS, SERIENSDET, NUMERONSDET, TIPOIMPOSTO)"
        " VALUES (1, 1, 'A', 5, 'A', 4, 3)",
        "INSERT INTO SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR,"
        " SERIENS, NUMERONS, SEQSERVNOTAITEM, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, CODIGOUSUARIO,"
        " DATAHORALCTO, ORIGEMDADO) VALUES (1, 7, 2, '2026-12-05', 1, 'A', 5, 1, 1, 50, 50, 1, CURRENT_TIMESTAMP, 1)",
        "INSERT INTO SERVICONOTACTB (CODIGOESCRIT, SERIENS, NUMERONS, KUXCHAVELCTOCTB) VALUES (1, 'A', 5, 901)",
        "INSERT INTO SERVICONOTACTB (CODIGOESCRIT, SERIENS, NUMERONS, KUXCHAVELCTOCTB) VALUES (1, 'A', 5, 902)",
        "INSERT INTO SERVICONOTACTB (CODIGOESCRIT, SERIENS, NUMERONS, KUXCHAVELCTOCTB) VALUES (1, 'A', 6, 903)",
        "INSERT INTO KUXLCTOCTB (KUXCHAVELCTOCTB, CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB, CODIGOORIGLCTOCTB,"
        " CHAVEORIGEM, TIPOGERACAO, DOCUMENTOLCTOCTB, DATALCTOCTB, CONTADEBITO, CONTACREDITO, VALORLCTOCTB)"
        " VALUES (901, 1, 1, 1, 'FN', 'X', 1, 'NF 5', '2026-12-10', 1, 2, 1000)",
        "INSERT INTO KUXLCTOGER (KUXCHAVELCTOCTB, SEQLCTOGER, LADOLCTOGER, CODIGOCENTROCUSTO, PERCENTUALCC,"
        " VALORLCTOGER) VALUES (901, 1, 'D', 1, 100, 1000)",
        "INSERT INTO LCTOCTB (KUXCHAVELCTOCTB, CODIGOESCRIT, ORIGEMLCTOCTB, DOCUMENTOLCTOCTB, DATALCTOCTB,"
        " VALORLCTOCTB) VALUES (902, 1, 'FN', 'NF 5', '2026-12-10', 15)",
        "INSERT INTO LCTOCTB (KUXCHAVELCTOCTB, CODIGOESCRIT, ORIGEMLCTOCTB, DOCUMENTOLCTOCTB, DATALCTOCTB,"
        " VALORLCTOCTB) VALUES (903, 1, 'FN', 'NF 6', '2026-12-10', 15)",
        "INSERT INTO PROTOCOLOITEM (CODIGOPROTOCOLO, SEQITEMPRO, DESCRITEMPRO) VALUES (3, 1, 'NF 5')",
        "UPDATE SERVICONOTA SET CODIGOPROTOCOLO = 3, SEQITEMPRO = 1 WHERE NUMERONS = 5",
        "INSERT INTO SERVICOFIXOFATURADO (CODIGOESCRIT, CODIGOPESSOAFIN, CODIGOSERVICOESCRIT, COMPETENCIA)"
        " VALUES (1, 7, 1, '2026-12-01')",
        "INSERT INTO SERVICOFIXOFATURADO (CODIGOESCRIT, CODIGOPESSOAFIN, CODIGOSERVICOESCRIT, COMPETENCIA)"
        " VALUES (1, 7, 1, '2026-11-01')",
    };
    for (const char* s : sqls) FConexao->ExecuteDirect(QString::fromUtf8(s));
    // Kept apart from the list because the settlement's kind is bound from the parameter.
    FConexao->ExecuteDirect(
        "INSERT INTO KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, VALORACERTO,"
        " DATAHORAALTERACAO) VALUES (1, 41, '2026-12-10', ?, 1, 985, CURRENT_TIMESTAMP)",
        {tipoAcerto});
    FConexao->ExecuteDirect(
        "INSERT INTO KUXACERTOCXFINSERVICONOTA (CODIGOESCRIT, CODIGOACERTO, SERIENS, NUMERONS) VALUES (1, 41, 'A', 5)");
  }

  int contar(const QString& tabela, const QString& condicao = QStringLiteral("1 = 1")) {
    return platform::nDMSQLDataSet().PegarValorCampo(tabela, "COUNT(*)", condicao).toInt();
  }
  // A null comes back as an empty string, so this cannot tell the two apart; count with an "IS
  // NULL" condition where that matters.
  QString valor(const QString& tabela, const QString& campo, const QString& condicao) {
    return platform::nDMSQLDataSet().PegarValorCampo(tabela, campo, condicao).toString().trimmed();
  }
  // Every row of every table the cancellation touches, as text.
  QString dump() {
    // Equal dumps before and after a run show that it left the tables' contents unchanged, for
    // instance after a failure forced through AntesDeComando.
    QString r;
    for (const char* t : TabelasCancelamento) {
      auto ds = FConexao->ExecuteQueryView(QStringLiteral("SELECT * FROM %1").arg(t));
      QStringList linhas;
      for (ds->first(); !ds->eof(); ds->next()) {
        QStringList campos;
        for (int i = 0; i < ds->fieldCount(); ++i) campos << ds->field(i).asString();
        linhas << campos.join(u'|');
      }
      // The query has no ORDER BY, so rows may arrive in any order; sorting makes equal contents
      // give equal text.
      linhas.sort();
      r += QString::fromLatin1(t) + u'\n' + linhas.join(u'\n') + u'\n';
    }
    return r;
  }

  // The run is only prepared, not executed, so a test can still change parameters or set
  // AntesDeComando before calling Executar. Empty `numeros` sets no limit on the invoice numbers.
  platform::DMPtr<TZuliDPCancelarExcluirNotaFiscal> processo(int operacao, const QString& numeros = {},
                                                             const QString& clientes = {}) {
    auto p = platform::CriarDMNovoAs<TZuliDPCancelarExcluirNotaFiscal>("TZuliDPCancelarExcluirNotaFiscal");
    p->Param("pCodigoEscrit").SetAsString("1");
    p->Param("pDataInicial").SetAsString("01/12/2026");
    p->Param("pDataFinal").SetAsString("31/12/2026");
    p->Param("pSerieNS").SetAsString("A");
    p->Param("pNumeroNS").SetAsString(numeros);
    p->Param("pCodigoCliente").SetAsString(clientes);
    p->Param("pOperacao").SetAsString(QString::number(operacao));
    // Only operation 3 receives the return folder; the others leave that parameter as it was
    // created.
    if (operacao == 3) p->Param("pPathRetornoNFSe").SetAsString(FPasta.path());
    return p;
  }
  // The lines of the message tree, "kind:text", depth-first.
  static QStringList linhas(TZuliDPCancelarExcluirNotaFiscal& p) {
    return p.TextoMensagens().split(u'\n', Qt::SkipEmptyParts);
  }
  // Matches anywhere in the whole text, so "1 Nota" is also found in "11 Nota"; compare with
  // linhas when the exact line matters.
  static bool contem(TZuliDPCancelarExcluirNotaFiscal& p, const QString& texto) {
    return p.TextoMensagens().contains(texto);
  }

  // Each test has its own fixture object and so its own folder, which is deleted with its contents
  // when the test ends.
  QTemporaryDir FPasta;
};

}  // namespace zuli::test
