// The fiscal module's trade bills (duplicatas) that the finance module
// integrates, the company's fiscal options, and the builder of the withheld-tax
// receipts of an outbound trade bill's payment.
#include <platform/datamodule.h>
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>

#include "SuiteSchema.h"

#include <QVariantMap>

using namespace platform;

namespace {

// An instalment goes with its trade bill; payments stay until their own
// integration rewrites them.
const QStringList kDdl{
    R"(CREATE TABLE CFGEMPRESAFIS (
         CODIGOEMPRESA INTEGER NOT NULL,
         FORMADUPLICATAPARCELA SMALLINT DEFAULT 1 NOT NULL,
         CONSTRAINT PKCFGEMPRESAFIS PRIMARY KEY (CODIGOEMPRESA)))",
    R"(CREATE TABLE DUPLICATAENT (
         CODIGOEMPRESA INTEGER NOT NULL,
         CODIGOPESSOA INTEGER NOT NULL,
         CHAVEDUPLICATAENT INTEGER NOT NULL,
         NUMERODUPLICATAENT VARCHAR(25) NOT NULL,
         SERIEDUPLICATAENT VARCHAR(5),
         DATALCTOFIS DATE,
         CODIGOESTAB INTEGER,
         INDTITULO VARCHAR(2),
         OBSERVDUPLICATA VARCHAR(200),
         CODIGOUSUARIO INTEGER,
         DATAHORALCTOFIS TIMESTAMP,
         ORIGEMDADO SMALLINT DEFAULT 1 NOT NULL,
         CHAVELCTOFISENT INTEGER,
         CONSTRAINT PKDUPLICATAENT PRIMARY KEY (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT)))",
    "CREATE INDEX IXDUPLICATAENTNUMERO ON DUPLICATAENT (CODIGOEMPRESA, CODIGOPESSOA, NUMERODUPLICATAENT)",
    R"(CREATE TABLE DUPLICATAENTPARCELA (
         CODIGOEMPRESA INTEGER NOT NULL,
         CODIGOPESSOA INTEGER NOT NULL,
         CHAVEDUPLICATAENT INTEGER NOT NULL,
         NUMEROPARCELA VARCHAR(5) NOT NULL,
         NUMERODUPLICATAENT VARCHAR(25),
         CODIGOESTAB INTEGER,
         DATALCTOFIS DATE,
         DATAVENCIMENTO DATE,
         VALORPARCELA NUMERIC(18,2) DEFAULT 0 NOT NULL,
         DATAHORALCTOFIS TIMESTAMP,
         SITUACAO SMALLINT DEFAULT 1 NOT NULL,
         CONSTRAINT PKDUPLICATAENTPARCELA PRIMARY KEY (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT, NUMEROPARCELA),
         CONSTRAINT FKDUPLICATAENTPARCELA FOREIGN KEY (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT)
             REFERENCES DUPLICATAENT (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT) ON DELETE CASCADE))",
    R"(CREATE TABLE DUPLICATAENTPGTO (
         CODIGOEMPRESA INTEGER NOT NULL,
         CODIGOPESSOA INTEGER NOT NULL,
         CHAVEDUPLICATAENT INTEGER NOT NULL,
         NUMEROPARCELA VARCHAR(5) NOT NULL,
         SEQ INTEGER NOT NULL,
         NUMERODUPLICATAENT VARCHAR(25),
         CODIGOESTAB INTEGER,
         DATALCTOFIS DATE,
         DATAPGTO DATE,
         VALORTARIFA NUMERIC(18,2) DEFAULT 0,
         VALORPAGO NUMERIC(18,2) DEFAULT 0,
         VALORJUROS NUMERIC(18,2) DEFAULT 0,
         VALORMULTA NUMERIC(18,2) DEFAULT 0,
         VALORDESCONTO NUMERIC(18,2) DEFAULT 0,
         CODIGOUSUARIO INTEGER,
         DATAHORALCTOFIS TIMESTAMP,
         ORIGEMDADO SMALLINT DEFAULT 1 NOT NULL,
         CONSTRAINT PKDUPLICATAENTPGTO PRIMARY KEY (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT, NUMEROPARCELA, SEQ)))",
    R"(CREATE TABLE DUPLICATASAI (
         CODIGOEMPRESA INTEGER NOT NULL,
         CODIGOESTAB INTEGER NOT NULL,
         CHAVEDUPLICATASAI INTEGER NOT NULL,
         CODIGOPESSOA INTEGER,
         NUMERODUPLICATASAI VARCHAR(25) NOT NULL,
         SERIEDUPLICATASAI VARCHAR(5),
         DATALCTOFIS DATE,
         INDTITULO VARCHAR(2),
         OBSERVDUPLICATA VARCHAR(200),
         CODIGOUSUARIO INTEGER,
         DATAHORALCTOFIS TIMESTAMP,
         ORIGEMDADO SMALLINT DEFAULT 1 NOT NULL,
         CHAVELCTOFISSAI INTEGER,
         NFSENUMERO BIGINT,
         CONSTRAINT PKDUPLICATASAI PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI)))",
    "CREATE INDEX IXDUPLICATASAINUMERO ON DUPLICATASAI (CODIGOEMPRESA, CODIGOESTAB, NUMERODUPLICATASAI)",
    R"(CREATE TABLE DUPLICATASAIPARCELA (
         CODIGOEMPRESA INTEGER NOT NULL,
         CODIGOESTAB INTEGER NOT NULL,
         CHAVEDUPLICATASAI INTEGER NOT NULL,
         NUMEROPARCELA VARCHAR(5) NOT NULL,
         NUMERODUPLICATASAI VARCHAR(25),
         DATALCTOFIS DATE,
         DATAVENCIMENTO DATE,
         VALORPARCELA NUMERIC(18,2) DEFAULT 0 NOT NULL,
         VALORBRUTO NUMERIC(18,2) DEFAULT 0,
         DATAHORALCTOFIS TIMESTAMP,
         SITUACAO SMALLINT DEFAULT 1 NOT NULL,
         CONSTRAINT PKDUPLICATASAIPARCELA PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI, NUMEROPARCELA),
         CONSTRAINT FKDUPLICATASAIPARCELA FOREIGN KEY (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI)
             REFERENCES DUPLICATASAI (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI) ON DELETE CASCADE))",
    R"(CREATE TABLE DUPLICATASAIPGTO (
         CODIGOEMPRESA INTEGER NOT NULL,
         CODIGOESTAB INTEGER NOT NULL,
         CHAVEDUPLICATASAI INTEGER NOT NULL,
         NUMEROPARCELA VARCHAR(5) NOT NULL,
         SEQ INTEGER NOT NULL,
         NUMERODUPLICATASAI VARCHAR(25),
         DATALCTOFIS DATE,
         DATAPGTO DATE,
         VALORTARIFA NUMERIC(18,2) DEFAULT 0,
         VALORPAGO NUMERIC(18,2) DEFAULT 0,
         VALORJUROS NUMERIC(18,2) DEFAULT 0,
         VALORMULTA NUMERIC(18,2) DEFAULT 0,
         VALORDESCONTO NUMERIC(18,2) DEFAULT 0,
         CODIGOUSUARIO INTEGER,
         DATAHORALCTOFIS TIMESTAMP,
         ORIGEMDADO SMALLINT DEFAULT 1 NOT NULL,
         CONSTRAINT PKDUPLICATASAIPGTO PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI, NUMEROPARCELA, SEQ)))",
    // A withheld-tax receipt names the trade-bill payment it came from.
    "ALTER TABLE LCTOFISSAIRETIDOPAGAMENTO ADD CODIGOESTAB INTEGER",
    "ALTER TABLE LCTOFISSAIRETIDOPAGAMENTO ADD CHAVEDUPLICATASAI INTEGER",
    "ALTER TABLE LCTOFISSAIRETIDOPAGAMENTO ADD NUMEROPARCELA VARCHAR(5)",
    "ALTER TABLE LCTOFISSAIRETIDOPAGAMENTO ADD SEQDUPLICATA INTEGER",
    "ALTER TABLE LCTOFISSAIRETIDOPAGAMENTO ADD VALORPAGO NUMERIC(18,2) DEFAULT 0",
    "ALTER TABLE LCTOFISSAIRETIDOPAGAMENTO ADD VALORDESCONTO NUMERIC(18,2) DEFAULT 0",
    "ALTER TABLE LCTOFISSAIRETIDOPAGAMENTO ADD VALORPARCELA NUMERIC(18,2) DEFAULT 0",
    "ALTER TABLE LCTOFISSAIRETIDOPAGAMENTO ADD VALORBRUTO NUMERIC(18,2) DEFAULT 0",
};

const SchemaStep passo185{suite::BibliotecaSuite, 185, "Duplicatas do módulo fiscal e opções fiscais da empresa", kDdl};

}  // namespace

// The fiscal module's builder of the withheld-tax receipts of outbound
// trade-bill payments: one receipt row per payment record. Each record is a
// map of the members the finance integration fills; each statement it gives
// back is a map {"sql", "binds"}, run by the caller in its own transaction.
class TJureServicosRetidoDuplicataIntegracaoFin : public DataModule {
  Q_OBJECT
 public:
  Q_INVOKABLE QVariantList GerarListaComandoPagamentoSaidaRetidos(const QVariantList& registros) {
    QVariantList comandos;
    for (const QVariant& v : registros) {
      const QVariantMap r = v.toMap();
      const QVariant empresa = r.value(QStringLiteral("CodigoEmpresa"));
      const QVariant chave = static_cast<qint64>(r.value(QStringLiteral("ChaveLctoFisSai")).toDouble());
      const Decimal pago = Decimal::fromVariant(r.value(QStringLiteral("ValorPago")));
      const Decimal desconto = Decimal::fromVariant(r.value(QStringLiteral("ValorDesconto")));
      comandos << QVariantMap{
          {QStringLiteral("sql"),
           QStringLiteral(
               "insert into LCTOFISSAIRETIDOPAGAMENTO (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQUENCIA, CODIGOESTAB,"
               " CHAVEDUPLICATASAI, NUMEROPARCELA, SEQDUPLICATA, DATAPAGAMENTO, VALOR, VALORPAGO, VALORDESCONTO,"
               " VALORPARCELA, VALORBRUTO) values (?, ?, (select coalesce(max(SEQUENCIA), 0) + 1 from"
               " LCTOFISSAIRETIDOPAGAMENTO where CODIGOEMPRESA = ? and CHAVELCTOFISSAI = ?), ?, ?, ?, ?, ?, ?, ?, ?,"
               " ?, ?)")},
          {QStringLiteral("binds"),
           QVariantList{empresa, chave, empresa, chave, r.value(QStringLiteral("CodigoEstab")),
                        static_cast<qint64>(r.value(QStringLiteral("ChaveDuplicataSai")).toDouble()),
                        r.value(QStringLiteral("NumeroParcela")), r.value(QStringLiteral("Sequencia")),
                        r.value(QStringLiteral("DataPagamento")), (pago + desconto).toVariant(), pago.toVariant(),
                        desconto.toVariant(), r.value(QStringLiteral("ValorParcela")),
                        r.value(QStringLiteral("ValorBruto"))}}};
    }
    return comandos;
  }
};

static const ClassRegistrar registro(
    ClasseOculta("TJureServicosRetidoDuplicataIntegracaoFin", "DM", fabrica<TJureServicosRetidoDuplicataIntegracaoFin>,
                 {.caption = "Impostos retidos das duplicatas", .modules = {Modulo::Zuli}},
                 // The trade-bill integration asks for it.
                 "TZuliDpIntegrarDuplicatas"));

#include "SuiteDuplicatas.moc"
