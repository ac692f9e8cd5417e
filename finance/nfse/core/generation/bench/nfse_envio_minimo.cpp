// The least a process does to send an RPS batch, the NFS-e line's reference:
// it starts as the program does (its engine in Classic mode), attaches to
// the database, reads the invoices, builds the Ginfes batch, signs it with
// the office's certificate, checks it against the published schema, posts it
// to the service and writes the protocol it answers. Nothing else: no
// login, no libraries of the program, no query of the lot.
//
//   nfse_envio_minimo --database FILE --notas N --lote L --url URL --xsd FILE
#include <platform/db.h>
#include <platform/http.h>
#include <platform/nfse.h>
#include <platform/program.h>
#include <platform/soap.h>
#include <platform/xml.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>

#include <cstdio>

using namespace platform;

namespace {

// Keeps the digits in their order and drops everything else, so a registration stored as
// 12.345.678/0001-00 goes out as 12345678000100. Text without a digit gives an empty string.
QString Digitos(const QString& s) {
  QString r;
  for (QChar c : s)
    if (c.isDigit()) r += c;
  return r;
}

// Two decimals with a point whatever the locale, as XML amounts need: 1234.5 becomes 1234.50. A
// NULL column converts to zero, so its element is still written, as 0.00.
QString Valor(const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); }

// The value is escaped here, so callers pass raw database text; the name is not, and must be a
// valid element name. Both go through a single arg call, so a client name that happens to contain
// %1 is not substituted again. The p1 prefix is bound only on the root element that Lote writes.
QString Elemento(const char* nome, const QString& valor) {
  return QStringLiteral("<p1:%1>%2</p1:%1>").arg(QLatin1String(nome), valor.toHtmlEscaped());
}

// Returns the unsigned batch, or an empty string when office 1 has no row or the invoices found
// are not exactly `notas`; main tests for that before signing.
QString Lote(TnDMConexao& con, int notas, int lote) {
  QSqlQuery o = con.ExecuteQuery(QStringLiteral(
      "select S.INSCRFEDERAL, S.INSCRMUNIC from ESCRITORIO E join ESTAB S on S.CODIGOEMPRESA = E.CODIGOEMPRESA"
      " and S.CODIGOESTAB = E.CODIGOESTAB where E.CODIGOESCRIT = 1"));
  if (!o.next()) return {};
  // Built once because the same provider elements appear in the batch header and again in every
  // RPS.
  const QString prestador =
      Elemento("Cnpj", Digitos(o.value(0).toString())) + Elemento("InscricaoMunicipal", Digitos(o.value(1).toString()));
  // The loop below reads these columns by position, so a column added or moved here shifts the
  // q.value indexes. The inner join drops an invoice whose client is missing, which the count
  // after the loop then notices; the left join keeps one whose municipality is missing, with an
  // empty code.
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral(
          "select N.NUMERONS, N.DATAEMISSAONS, N.VALORSERVICO, N.VALORPIS, N.VALORCOFINS, N.VALORINSS, N.VALORIRRF,"
          " N.VALORCSLL, N.VALORISS, N.VALORISSRETIDO, N.BASEISS, N.ALIQISS, N.VALORLIQUIDO, C.INSCRFEDERAL,"
          " C.RAZAOSOCIALCLIENTE, C.ENDERECOCLIENTE, C.NUMENDERCLIENTE, C.BAIRROENDERCLIENTE, M.CODIGOMUNICIPIO,"
          " C.SIGLAESTADO, C.CEPENDERCLIENTE, C.DDDFONECLIENTE, C.NUMEROFONECLIENTE, C.EMAILCLIENTE"
          " from SERVICONOTA N join CLIENTE C on C.CODIGOCLIENTE = N.CODIGOCLIENTE"
          " left join MUNICIPIO M on M.SIGLAESTADO = C.SIGLAESTADO and M.CODIGOMUNIC = C.CODIGOMUNIC"
          " where N.CODIGOESCRIT = 1 and N.SERIENS = 'A' and N.NUMERONS between 1 and ? order by N.NUMERONS"),
      {notas});
  QString lista;
  int n = 0;
  while (q.next()) {
    ++n;
    const bool retido = q.value(9).toDouble() > 0;
    const QString municipio = q.value(18).toString();
    // The date is cut to 19 characters, as in 2024-03-05T00:00:00, which leaves out any zone
    // suffix. The rate is stored as a percentage and sent as a fraction: 5 becomes 0.0500. A
    // client registration of 11 digits is written as Cpf, and one of any other length as Cnpj.
    // IssRetido is 1 when the withheld amount is above zero, otherwise 2.
    lista +=
        QStringLiteral("<p1:Rps><p1:InfRps><p1:IdentificacaoRps>") + Elemento("Numero", q.value(0).toString()) +
        Elemento("Serie", QStringLiteral("A")) + Elemento("Tipo", QStringLiteral("1")) +
        QStringLiteral("</p1:IdentificacaoRps>") +
        Elemento("DataEmissao", q.value(1).toDate().startOfDay().toString(Qt::ISODate).left(19)) +
        Elemento("NaturezaOperacao", QStringLiteral("1")) + Elemento("OptanteSimplesNacional", QStringLiteral("2")) +
        Elemento("IncentivadorCultural", QStringLiteral("2")) + Elemento("Status", QStringLiteral("1")) +
        QStringLiteral("<p1:Servico><p1:Valores>") + Elemento("ValorServicos", Valor(q.value(2))) +
        Elemento("ValorPis", Valor(q.value(3))) + Elemento("ValorCofins", Valor(q.value(4))) +
        Elemento("ValorInss", Valor(q.value(5))) + Elemento("ValorIr", Valor(q.value(6))) +
        Elemento("ValorCsll", Valor(q.value(7))) + Elemento("IssRetido", retido ? "1" : "2") +
        Elemento("ValorIss", Valor(q.value(8))) + Elemento("ValorIssRetido", Valor(q.value(9))) +
        Elemento("BaseCalculo", Valor(q.value(10))) +
        Elemento("Aliquota", QString::number(q.value(11).toDouble() / 100, 'f', 4)) +
        Elemento("ValorLiquidoNfse", Valor(q.value(12))) + QStringLiteral("</p1:Valores>") +
        Elemento("ItemListaServico", QStringLiteral("1719")) +
        Elemento("Discriminacao", QStringLiteral("Serviços contábeis")) + Elemento("CodigoMunicipio", municipio) +
        QStringLiteral("</p1:Servico><p1:Prestador>") + prestador +
        QStringLiteral("</p1:Prestador><p1:Tomador><p1:IdentificacaoTomador><p1:CpfCnpj>") +
        Elemento(Digitos(q.value(13).toString()).size() == 11 ? "Cpf" : "Cnpj", Digitos(q.value(13).toString())) +
        QStringLiteral("</p1:CpfCnpj></p1:IdentificacaoTomador>") + Elemento("RazaoSocial", q.value(14).toString()) +
        QStringLiteral("<p1:Endereco>") + Elemento("Endereco", q.value(15).toString()) +
        Elemento("Numero", q.value(16).toString()) + Elemento("Bairro", q.value(17).toString()) +
        Elemento("CodigoMunicipio", municipio) + Elemento("Uf", q.value(19).toString()) +
        Elemento("Cep", Digitos(q.value(20).toString())) + QStringLiteral("</p1:Endereco><p1:Contato>") +
        Elemento("Telefone", Digitos(q.value(21).toString() + q.value(22).toString())) +
        Elemento("Email", q.value(23).toString()) + QStringLiteral("</p1:Contato></p1:Tomador></p1:InfRps></p1:Rps>");
  }
  // The numbers must run from 1 to `notas` without a gap: 49 rows for 50 asked yields no batch.
  // The protocol row written at the end records that whole range.
  if (n != notas) return {};
  // The arg call binds to the opening literal alone, before the concatenation, so a percent sign
  // in the invoices' text is left as it is. The tag p:LoteRps is the one main names when signing.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:EnviarLoteRpsEnvio"
             " xmlns:p=\"http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd\""
             " xmlns:p1=\"http://www.ginfes.com.br/tipos_v03.xsd\"><p:LoteRps Id=\"Lote%1\">")
             .arg(lote) +
         Elemento("NumeroLote", QString::number(lote)) + prestador + Elemento("QuantidadeRps", QString::number(n)) +
         QStringLiteral("<p1:ListaRps>") + lista + QStringLiteral("</p1:ListaRps></p:LoteRps></p:EnviarLoteRpsEnvio>");
}

// Returns the exit code as well as printing, so main can leave with `return Falhar(...)`.
int Falhar(const QString& porque) {
  std::fprintf(stderr, "nfse_envio_minimo: %s\n", porque.toUtf8().constData());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  NomearFusoHorario();
  QCoreApplication app(argc, argv);
  PrepararMotorEmbutido();
  QString banco, url, xsd;
  int notas = 0, lote = 0;
  const QStringList a = app.arguments();
  // Options are read strictly in pairs: an unknown name is skipped together with its value, a last
  // name without a value is ignored, and a repeated option keeps its last value. A number that
  // does not parse becomes 0, which the check below refuses.
  for (int i = 1; i + 1 < a.size(); i += 2) {
    if (a[i] == QLatin1String("--database")) banco = a[i + 1];
    if (a[i] == QLatin1String("--notas")) notas = a[i + 1].toInt();
    if (a[i] == QLatin1String("--lote")) lote = a[i + 1].toInt();
    if (a[i] == QLatin1String("--url")) url = a[i + 1];
    if (a[i] == QLatin1String("--xsd")) xsd = a[i + 1];
  }
  if (banco.isEmpty() || url.isEmpty() || xsd.isEmpty() || notas <= 0 || lote <= 0)
    return Falhar(QStringLiteral("--database FILE --notas N --lote L --url URL --xsd FILE"));
  try {
    TnDMConexao& con = nDMConexao();
    con.open(ConnectionSettings::fromText(banco));
    QString xml = Lote(con, notas, lote);
    if (xml.isEmpty()) return Falhar(QStringLiteral("the invoices were not read"));
    // Signs `xml` in place. The schema check comes after it so that it covers the signature too,
    // and the signed text must not be edited from here on, or the signature would no longer match.
    TnUtilNFSE::AssinarTagXML(xml, QStringLiteral("p:LoteRps"), TnUtilNFSE::PegarCertificado(1));
    if (const QStringList erros = ValidarXmlSchema(xml, xsd); !erros.isEmpty()) return Falhar(erros.first());
    const QString cabecalho = QStringLiteral(
        "<ns2:cabecalho versao=\"3\" xmlns:ns2=\"http://www.ginfes.com.br/cabecalho_v03.xsd\">"
        "<versaoDados>3</versaoDados></ns2:cabecalho>");
    // Header and batch travel as escaped text inside arg0 and arg1, not as child elements; the
    // receiver's parser undoes the escaping and gets the signed text back. The order matters: the
    // bench's loopback service takes the batch from the second argument.
    const QString envelope = EnvelopeComCorpo(
        QStringLiteral("<ns1:RecepcionarLoteRpsV3 xmlns:ns1=\"http://homologacao.ginfes.com.br\"><arg0>") +
        cabecalho.toHtmlEscaped() + QStringLiteral("</arg0><arg1>") + xml.toHtmlEscaped() +
        QStringLiteral("</arg1></ns1:RecepcionarLoteRpsV3>"));
    // The answer is parsed twice: first the SOAP envelope, then the text of its `return` element,
    // which is an XML document of its own holding the protocol.
    const HttpResponse r = HttpClient().send(PedidoSoap(url, envelope, QString(), SoapVersion::Soap11));
    TnXMLDocument resposta;
    resposta.LoadFromXML(QString::fromUtf8(r.corpo));
    TnXMLDocument retorno;
    retorno.LoadFromXML(PegarNodePorNome(resposta.DocumentElement(), QStringLiteral("return")).Text());
    const QString protocolo = PegarNodePorNome(retorno.DocumentElement(), QStringLiteral("Protocolo")).Text();
    if (protocolo.isEmpty()) return Falhar(QStringLiteral("no protocol in the answer"));
    // Opened only once a protocol is in hand, so no transaction of this guard spans the network
    // call and a refused batch leaves no row. Office 1, series A and the range from 1 to `notas`
    // repeat the filter of the query in Lote and must change with it.
    TransactionGuard g(con);
    con.ExecuteDirect(QStringLiteral("INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB,"
                                     " DATAEMISSAO, SERIERPSORIGINAL, STATUS, NUMERONSINICIO, NUMERONSFIM)"
                                     " VALUES (1, ?, ?, CURRENT_TIMESTAMP, 'A', '2', 1, ?)"),
                      {lote, protocolo, notas});
    g.commit();
    con.close();
    std::printf("protocolo %s\n", protocolo.toUtf8().constData());
  } catch (const std::exception& e) {
    // A standard exception from the database, signing, HTTP or parsing steps ends like the
    // explicit failures, with its message on stderr and exit code 1.
    return Falhar(QString::fromUtf8(e.what()));
  }
  return 0;
}
