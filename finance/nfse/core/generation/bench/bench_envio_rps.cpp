// What sending an RPS batch costs, as a user sends one: the program's `--run
// TZuliDPGerarArqRPSBase` on the demo database (`Zuli --demo`, then the
// billing of the README) over 50 and then 500 invoices of the demo office on
// its system (Ginfes), built, signed, checked against the published schema
// and sent to a loopback Ginfes that checks the signed batch against the
// same schema, answers its protocol and then every RPS's NFS-e; timed from
// the program's start to its exit. Beside it the minimal process doing the
// same work end to end (nfse_envio_minimo: starts, attaches, reads the
// invoices, builds, signs, checks and posts the batch, writes the protocol),
// and the run's batch document signed and checked alone in this process.
#include <platform/db.h>
#include <platform/files.h>
#include <platform/nfse.h>
#include <platform/settings.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "bench_cliente_api.h"
#include "bench_support.h"
#include "loopback_peer.h"

using namespace platform;

namespace {

constexpr int Notas = 50;
constexpr int NotasDoFaturamento = 5;  // the demo's five clients
constexpr int Lote = 1;
const QString Xsd = QStringLiteral(ZULI_XSD_DIR "/GINFES/servico_enviar_lote_rps_envio_v03.xsd");
const QString NsTipos = QStringLiteral("http://www.ginfes.com.br/tipos_v03.xsd");

QString Dia(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The demo quotes its currencies on the first of the month and today: the
// billing runs on today's date over the current month.
QString Periodo() {
  const QDate hoje = QDate::currentDate(), inicio(hoje.year(), hoje.month(), 1);
  return Dia(inicio) + u'-' + Dia(inicio.addMonths(1).addDays(-1));
}

// The Ginfes service on loopback: the signed batch checked against the
// published schema before its protocol is given; the query answers an NFS-e
// for every RPS of the batch it took.
struct Ginfes {
  test::LoopbackPeer peer{test::ServidorTls(nfse_teste::pki().servidorPem(), nfse_teste::pki().servidorKey(), false)};
  std::mutex m;
  QStringList operacoes, rps, recusas;

  void recomecar() {
    std::lock_guard l(m);
    operacoes.clear();
    rps.clear();
    recusas.clear();
  }

  Ginfes() {
    peer.srv->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard l(m);
      TnXMLDocument doc;
      QString retorno;
      try {
        doc.LoadFromXML(QString::fromStdString(req.body));
        const XmlNode op = PegarNodePorNome(doc.DocumentElement(), QStringLiteral("Body")).ChildElements().value(0);
        operacoes << op.LocalName();
        retorno = op.LocalName() == QLatin1String("RecepcionarLoteRpsV3")
                      ? Recepcionar(op.ChildElements().value(1).Text())
                      : Consultar();
      } catch (const std::exception& e) {
        recusas << QString::fromUtf8(e.what());
        res.status = 500;
        return;
      }
      res.set_content(("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                       "<ns1:Resposta xmlns:ns1=\"urn:x\"><return>" +
                       retorno.toHtmlEscaped() + "</return></ns1:Resposta></soapenv:Body></soapenv:Envelope>")
                          .toStdString(),
                      "text/xml; charset=utf-8");
    });
    peer.iniciar();
  }

  QString Recepcionar(const QString& lote) {
    const QStringList erros = ValidarXmlSchema(lote, Xsd);
    if (!erros.isEmpty()) {
      recusas << erros;
      return QStringLiteral(
                 "<ns3:EnviarLoteRpsResposta xmlns:ns3=\"urn:r\" xmlns:ns4=\"%1\"><ns3:ListaMensagemRetorno>"
                 "<ns4:MensagemRetorno><ns4:Codigo>E1</ns4:Codigo><ns4:Mensagem>%2</ns4:Mensagem>"
                 "</ns4:MensagemRetorno></ns3:ListaMensagemRetorno></ns3:EnviarLoteRpsResposta>")
          .arg(NsTipos, erros.first().toHtmlEscaped());
    }
    TnXMLDocument doc;
    doc.LoadFromXML(lote);
    for (const XmlNode& n :
         TnXmlUtils::SelectNodes(doc.DocumentElement(), TnXmlUtils::X({"IdentificacaoRps", "Numero"})))
      rps << n.Text();
    return QStringLiteral(
               "<ns3:EnviarLoteRpsResposta xmlns:ns3=\"urn:r\"><ns3:NumeroLote>%1</ns3:NumeroLote>"
               "<ns3:DataRecebimento>%2</ns3:DataRecebimento><ns3:Protocolo>PROT%1</ns3:Protocolo>"
               "</ns3:EnviarLoteRpsResposta>")
        .arg(Lote)
        .arg(QDateTime::currentDateTime().toString(Qt::ISODate));
  }

  QString Consultar() const {
    const QString emissao = QDateTime::currentDateTime().toString(Qt::ISODate);
    QString r = "<ns3:ConsultarLoteRpsResposta xmlns:ns3=\"urn:r\" xmlns:ns4=\"" + NsTipos + "\"><ns3:ListaNfse>";
    for (const QString& n : rps)
      r += "<ns3:CompNfse><ns4:Nfse><ns4:InfNfse><ns4:Numero>90" + n + "</ns4:Numero><ns4:CodigoVerificacao>CV" + n +
           "</ns4:CodigoVerificacao><ns4:DataEmissao>" + emissao +
           "</ns4:DataEmissao><ns4:IdentificacaoRps><ns4:Numero>" + n +
           "</ns4:Numero><ns4:Serie>A</ns4:Serie></ns4:IdentificacaoRps></ns4:InfNfse></ns4:Nfse></ns3:CompNfse>";
    return r + "</ns3:ListaNfse></ns3:ConsultarLoteRpsResposta>";
  }
};

// The billing's five invoices copied under the next numbers until there are
// `notas`: every table of an invoice (header, items, complement, taxes), each
// row as billed but for its number.
QString CopiarNotas(TnDMConexao& con, int notas) {
  QSqlQuery tabelas = con.ExecuteQuery(QStringLiteral(
      "SELECT TRIM(R.RDB$RELATION_NAME) FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME STARTING WITH 'SERVICONOTA'"
      " AND R.RDB$VIEW_BLR IS NULL AND EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS F WHERE F.RDB$RELATION_NAME ="
      " R.RDB$RELATION_NAME AND F.RDB$FIELD_NAME = 'NUMERONS') ORDER BY CASE WHEN R.RDB$RELATION_NAME ="
      " 'SERVICONOTA' THEN 0 ELSE 1 END, R.RDB$RELATION_NAME"));
  QStringList nomes;
  while (tabelas.next()) nomes << tabelas.value(0).toString();
  if (nomes.value(0) != QLatin1String("SERVICONOTA")) return QStringLiteral("no SERVICONOTA");
  TransactionGuard g(con);
  for (const QString& tabela : nomes) {
    QSqlQuery campos = con.ExecuteQuery(
        QStringLiteral("SELECT TRIM(F.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS F JOIN RDB$FIELDS T ON"
                       " T.RDB$FIELD_NAME = F.RDB$FIELD_SOURCE WHERE F.RDB$RELATION_NAME = ? AND T.RDB$COMPUTED_BLR"
                       " IS NULL ORDER BY F.RDB$FIELD_POSITION"),
        {tabela});
    QStringList colunas, valores;
    while (campos.next()) {
      const QString c = campos.value(0).toString();
      colunas << c;
      valores << (c == QLatin1String("NUMERONS") ? QStringLiteral("NUMERONS + ?") : c);
    }
    for (int desvio = NotasDoFaturamento; desvio < notas; desvio += NotasDoFaturamento)
      con.ExecuteDirect(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE CODIGOESCRIT = 1 AND SERIENS = 'A'"
                                       " AND NUMERONS BETWEEN 1 AND ?")
                            .arg(tabela, colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
                        {desvio, NotasDoFaturamento});
  }
  g.commit();
  return {};
}

// The office's Ginfes service is the loopback one.
void ApontarServico(TnDMConexao& con, const QString& url) {
  QSqlQuery q = con.ExecuteQuery(QStringLiteral(
      "SELECT C.CODIGOCFGNFSE, C.CONFIGURACOES FROM CFGNFSE C JOIN ESCRITORIO E ON E.CODIGOCFGNFSE = C.CODIGOCFGNFSE"
      " WHERE E.CODIGOESCRIT = 1"));
  if (!q.next()) return;
  QStringList linhas;
  for (const QString& l : q.value(1).toString().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    if (!l.startsWith(QLatin1String("URLAmbiente="))) linhas << l;
  linhas << QStringLiteral("URLAmbiente=") + url;
  TransactionGuard g(con);
  con.ExecuteDirect(QStringLiteral("UPDATE CFGNFSE SET CONFIGURACOES = ? WHERE CODIGOCFGNFSE = ?"),
                    {linhas.join(QStringLiteral("\r\n")), q.value(0)});
  g.commit();
}

int Sair(const char* porque, const bench::SaidaPrograma& r) {
  std::printf("nfse-batch: %s (exit %d): %s\n", porque, r.rc, r.saida.right(600).toUtf8().constData());
  return 0;
}

QString Minimo() { return QCoreApplication::applicationDirPath() + QStringLiteral("/nfse_envio_minimo"); }

// One size: a demo database billed and its invoices copied to `notas`; then,
// each on a fresh copy of it, the program's send, the minimal process's,
// and the batch the program wrote signed and checked alone in this process.
bool Medir(bench::AmbienteBench& ambiente, Ginfes& servico, int notas, bench::Tamanho& contraMinimo,
           bench::Tamanho& contraAssinatura) {
  const QString pronto = ambiente.arquivo(QStringLiteral("nfse%1.fdb").arg(notas));
  const bench::SaidaPrograma demo = bench::RodarPrograma(pronto, {QStringLiteral("--demo")});
  if (demo.rc != 0) return Sair("left out, the demo database was not made", demo);
  const QString hoje = Dia(QDate::currentDate());
  const bench::SaidaPrograma faturamento = bench::RodarPrograma(
      pronto,
      {QStringLiteral("--run"), QStringLiteral("TZuliDPGerarNotaFiscal"), QStringLiteral("pCodigoEscrit=1"),
       QStringLiteral("pDataInicial=") + Periodo().section(u'-', 0, 0),
       QStringLiteral("pDataFinal=") + Periodo().section(u'-', 1, 1), QStringLiteral("pDataBase=") + hoje,
       QStringLiteral("pDataEmissao=") + hoje, QStringLiteral("pSerie=A"), QStringLiteral("pNumeroInicialNota=1"),
       QStringLiteral("pFormaPgto=2"), QStringLiteral("pDesconsidDataVcto=0"), QStringLiteral("--office"),
       QStringLiteral("1"), QStringLiteral("--period"), Periodo(), QStringLiteral("--answer"), QStringLiteral("1")});
  if (faturamento.rc != 0 ||
      !faturamento.saida.contains(QStringLiteral("Foram geradas %1 nota(s)").arg(NotasDoFaturamento)))
    return Sair("left out, the demo's billing failed", faturamento);
  {
    TnDMConexao& con = nDMConexao();
    con.open(ConnectionSettings::fromText(pronto));
    const QString erro = CopiarNotas(con, notas);
    ApontarServico(con, servico.peer.url("/ServiceGinfesImpl"));
    con.close();
    if (!erro.isEmpty()) {
      std::printf("nfse-batch: left out, the invoices were not copied: %s\n", erro.toUtf8().constData());
      return false;
    }
  }
  const QString banco = pronto + QStringLiteral(".run"), pasta = ambiente.arquivo(QStringLiteral("lotes"));
  std::vector<double> run, cpuRun, minimo, cpuMinimo, assinatura, cpuAssinatura;
  double pico = 0;
  int pedidos = 0;
  for (int vez = 0; vez < bench::Vezes(); ++vez) {
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    QFile::remove(banco);
    if (!QFile::copy(pronto, banco)) return false;
    servico.recomecar();
    const bench::SaidaPrograma r = bench::RodarPrograma(
        banco, {QStringLiteral("--run"), QStringLiteral("TZuliDPGerarArqRPSBase"), QStringLiteral("pCodigoEscrit=1"),
                QStringLiteral("pSerieNF=A"), QStringLiteral("pNumNotaInicio=1"),
                QStringLiteral("pNumNotaFinal=%1").arg(notas), QStringLiteral("pLote=%1").arg(Lote),
                QStringLiteral("pPath=") + pasta, QStringLiteral("pEnviarLoteWebService=1"), QStringLiteral("--office"),
                QStringLiteral("1"), QStringLiteral("--period"), Periodo()});
    const QString confirmou =
        QStringLiteral("A consulta confirmou a geração de %1 NFSe a partir do lote selecionado.").arg(notas);
    if (r.rc != 0 || !r.saida.contains(confirmou) || servico.rps.size() != notas ||
        servico.operacoes.count(QStringLiteral("RecepcionarLoteRpsV3")) != 1 || !servico.recusas.isEmpty())
      return Sair(qPrintable(QStringLiteral("the program's run failed at %1 (%2; %3)")
                                 .arg(notas)
                                 .arg(servico.operacoes.join(u','), servico.recusas.join(u';').left(300))),
                  r);
    run.push_back(r.segundos);
    cpuRun.push_back(r.cpu);
    pico = std::max(pico, r.picoMiB);
    pedidos = static_cast<int>(servico.operacoes.size());

    // The minimal process, on the database as the program found it.
    QFile::remove(banco);
    if (!QFile::copy(pronto, banco)) return false;
    servico.recomecar();
    const bench::SaidaPrograma m = bench::RodarPrograma(
        banco,
        {QStringLiteral("--notas"), QString::number(notas), QStringLiteral("--lote"), QString::number(Lote),
         QStringLiteral("--url"), servico.peer.url("/ServiceGinfesImpl"), QStringLiteral("--xsd"), Xsd},
        Minimo());
    if (m.rc != 0 || servico.rps.size() != notas || !servico.recusas.isEmpty())
      return Sair(qPrintable(QStringLiteral("the minimal process failed at %1 (%2)")
                                 .arg(notas)
                                 .arg(servico.recusas.join(u';').left(300))),
                  m);
    minimo.push_back(m.segundos);
    cpuMinimo.push_back(m.cpu);

    // The batch the run wrote, signed by the same certificate and checked
    // against the same schema in this process.
    const QStringList lotes =
        QDir(pasta).entryList({QStringLiteral("GINFES_ENVIAR_LOTE_RPS_ENVIO_%1_*.xml").arg(Lote)}, QDir::Files);
    if (lotes.size() != 1) {
      std::printf("nfse-batch: the run's batch file was not found in %s\n", QFile::encodeName(pasta).constData());
      return false;
    }
    TnDMConexao& con = nDMConexao();
    con.open(ConnectionSettings::fromText(pronto));
    const QString certificado = TnUtilNFSE::PegarCertificado(1);
    const bench::Cronometro c;
    QString xml = TnUtilNFSE::PegarConteudoArquivo(QDir(pasta).filePath(lotes.first()));
    TnUtilNFSE::AssinarTagXML(xml, QStringLiteral("p:LoteRps"), certificado);
    const QStringList erros = ValidarXmlSchema(xml, Xsd);
    assinatura.push_back(c.segundos());
    cpuAssinatura.push_back(c.cpu());
    con.close();
    if (!erros.isEmpty()) {
      std::printf("nfse-batch: the signed batch is outside the schema: %s\n", erros.first().toUtf8().constData());
      return false;
    }
  }
  QFile::remove(banco);
  const QString detalhe =
      QStringLiteral(" sent and queried (%1 requests)%2")
          .arg(pedidos)
          .arg(bench::Vezes() > 1 ? QStringLiteral(", medians of %1 runs").arg(bench::Vezes()) : QString());
  contraMinimo = {.unidades = notas,
                  .run = bench::Mediana(run),
                  .cpuRun = bench::Mediana(cpuRun),
                  .ref = bench::Mediana(minimo),
                  .cpuRef = bench::Mediana(cpuMinimo),
                  .picoMiB = pico,
                  .detalhe = detalhe};
  contraAssinatura = contraMinimo;
  contraAssinatura.ref = bench::Mediana(assinatura);
  contraAssinatura.cpuRef = bench::Mediana(cpuAssinatura);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  // The municipality's check needs the published schemas: a clone without them says so.
  if (!QFileInfo::exists(Xsd)) {
    std::printf("nfse-batch: left out, the published NFS-e schemas were not found (%s)\n",
                QFile::encodeName(Xsd).constData());
    return 0;
  }
  for (const QString& p : {bench::Programa(), Minimo()})
    if (!QFileInfo(p).isExecutable()) {
      std::printf("nfse-batch: left out, %s was not found\n", QFile::encodeName(p).constData());
      return 0;
    }
  // The office's certificate in the installation's folder, the test CA
  // trusted, the schemas where the run checks its batch.
  const nfse_teste::Pki* feita = nullptr;
  try {
    feita = &nfse_teste::pki();
  } catch (const std::exception& e) {
    std::printf("nfse-batch: left out, the test certificates were not made: %s\n", e.what());
    return 0;
  }
  const nfse_teste::Pki& pki = *feita;
  const QString certificados = ambiente.arquivo(QStringLiteral("certificados"));
  QDir().mkpath(certificados);
  QFile::copy(pki.clientePfx(), certificados + QStringLiteral("/cliente.p12"));
  Settings& s = Settings::current();
  s.setValue(QStringLiteral("HttpCAArquivo"), pki.caPem());
  s.setValue(QStringLiteral("NfseCertificadosPasta"), certificados);
  s.setValue(QStringLiteral("NfseSenhaCertificado_cliente.p12"), nfse_teste::kSenhaPfx);
  s.setValue(QStringLiteral("NfseCertificado"), QStringLiteral("cliente.p12"));
  s.setValue(QStringLiteral("NfseSchemasPasta"), QStringLiteral(ZULI_XSD_DIR));
  s.sync();
  qputenv("ZULI_REPORT_DIR", QFile::encodeName(ambiente.arquivo(QStringLiteral("relatorios"))));

  Ginfes servico;
  std::vector<bench::Tamanho> contraMinimo, contraAssinatura;
  for (int notas : {Notas, Notas * 10}) {
    bench::Tamanho m, a;
    if (!Medir(ambiente, servico, notas, m, a)) return 0;
    contraMinimo.push_back(m);
    contraAssinatura.push_back(a);
  }
  bench::ImprimirTamanhos(QStringLiteral("nfse-batch through the program"), QStringLiteral("rps"), contraMinimo,
                          "the minimal process");
  bench::ImprimirTamanhos(QStringLiteral("nfse-batch through the program"), QStringLiteral("rps"), contraAssinatura,
                          "sign and validate alone");
  return 0;
}
