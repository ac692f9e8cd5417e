/*
 * Builds the DSF messages as XML text, sends them and reads what the service answers. For a batch,
 * MontarLote lays out the root and a header with blanks, Totais::Somar gathers the dates, count
 * and sum of the RPS, and FecharCabecalho fills the blanks once they are known; TextoDoLote then
 * gives the text, Enviar runs the transport, and LerRespostaEnvio sorts a reply into accepted,
 * refused or undecided. For single RPS, ConsultaPorRps prepares one function that builds a
 * request, signs and sends it through ChamarPorta, and has LerRespostaConsultaRps interpret the
 * reply. The remaining functions turn values into the forms, letters and fixed widths the layout
 * takes.
 */
#include "ZuliLeiauteDSF.h"

#include <platform/db.h>
#include <platform/inscricao.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/settings.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include "ZuliCancelamentoClientes.h"
#include "ZuliGerarArqRPSContexto.h"
#include "ZuliXmlTipado.h"

using namespace platform;

namespace zuli::rps::dsf {

namespace {

// Filled to the width, never cut: a longer value is the municipality's to refuse.
QString Esquerda(const QString& t, int largura, QChar c) { return t.rightJustified(largura, c, false); }
// Fills on the right and, like Esquerda, leaves a longer value whole: "NF" at width 5 becomes "NF"
// and three spaces.
QString Direita(const QString& t, int largura, QChar c) { return t.leftJustified(largura, c, false); }

// Pedido and MontarLote bind these to the same prefixes, so a change here reaches batches, queries
// and cancellations alike.
const QString kNsLote = QStringLiteral("http://localhost:8080/WsNFe2/lote");
const QString kNsTipos = QStringLiteral("http://localhost:8080/WsNFe2/tp");
const QString kSchemaLocation = QStringLiteral("http://localhost:8080/WsNFe2/xsd/ReqEnvioLoteRPS.xsd");

// The order counts: ExtrairTipoBairroENomeBairro takes the first entry of this list that it finds,
// not the one standing first in the text. Entries are upper case without accents, and the search
// is case-sensitive.
QStringList PegarTiposBairro() {
  return {"BAIRRO",   "BOSQUE", "CHACARA", "CONJUNTO",   "DESMEMBRAMENTO", "DISTRITO", "FAVELA",      "FAZENDA",
          "GLEBA",    "HORTO",  "JARDIM",  "LOTEAMENTO", "NUCLEO",         "PARQUE",   "RESIDENCIAL", "SITIO",
          "TROPICAL", "VILA",   "ZONA"};
}

// A request's root with the layout's prefixes, its header and its Lote "lote:<numero>", returned.
XmlNode Pedido(TnXMLDocument& documento, const char* raiz, const QString& codCidade, const QString& cnpj,
               const QString& numero) {
  // The caller goes on adding to the returned Lote and then serialises the document's root, so the
  // document has to outlive the node.
  XmlNode r = documento.CriarDocumento(QLatin1String(raiz));
  r.SetAttribute(QStringLiteral("xmlns:ns1"), kNsLote);
  r.SetAttribute(QStringLiteral("xmlns:tipos"), kNsTipos);
  XmlNode cab = r.AddChild(QStringLiteral("Cabecalho"));
  cab.AddChild(QStringLiteral("CodCidade"), codCidade);
  cab.AddChild(QStringLiteral("CPFCNPJRemetente"), cnpj);
  cab.AddChild(QStringLiteral("transacao"), QStringLiteral("true"));
  cab.AddChild(QStringLiteral("Versao"), QStringLiteral("1"));
  XmlNode lote = r.AddChild(QStringLiteral("Lote"));
  lote.SetAttribute(QStringLiteral("Id"), QStringLiteral("lote:") + numero);
  return lote;
}

}  // namespace

// Splits a district into type and name. The text should already have gone through something like
// RetirarAcentosEUpperCase, or "Jardim" will not match JARDIM. The name is whatever follows the
// match, spaces included.
void ExtrairTipoBairroENomeBairro(const QString& bairro, QString& tipo, QString& nome) {
  for (const QString& t : PegarTiposBairro()) {
    const qsizetype i = bairro.indexOf(t);
    if (i < 0) continue;
    tipo = t;
    nome = bairro.mid(i + t.size());
    return;
  }
  // With no known type in the text, the whole of it is the name and the type falls back to BAIRRO.
  tipo = QStringLiteral("BAIRRO");
  nome = bairro;
}

// Parses the number and looks nothing up. Blank or non-numeric text gives nullopt, which
// ConsultaPorRps turns into an undecided answer; leading zeros are lost, so a fixed width has to
// be restored by the writer, as FecharCabecalho does.
std::optional<qint64> ExtrairCodigoSIAFI(const QString& codigoFederal) {
  bool ok = false;
  const qint64 v = codigoFederal.trimmed().toLongLong(&ok);
  return ok ? std::optional<qint64>(v) : std::nullopt;
}

// Accents go first because the loop raises only a to z, by their distance of 32 from the capitals;
// other characters pass as they are.
QString RetirarAcentosEUpperCase(const QString& texto) {
  QString r = Nutil::LimparAcentuacao(texto);
  for (QChar& c : r)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return r;
}

QString Dec2(const Decimal& v) { return IntFormatFloat(v, 2); }
QString Zeros(const QString& t, int largura) { return Esquerda(t, largura, u'0'); }
QString Alfanumerico(const Field& f) { return Nutil::LimparStrToAlphaNumeric(f.asString()); }
QString Ddd(const Field& f) { return DddNoEsquema(f.asString()); }
QString Fone(const Field& f) { return NumeroTelefoneNoEsquema(f.asString(), 8); }

std::span<const Coluna> ColunasImpostos() {
  // Static because the returned span only points at the rows: they must still exist after the
  // call. Dec2, Ddd and Fone stand here as the functions that turn a field into text; two rows
  // carry nothing but the element's name.
  static const Coluna colunas[] = {{"ValorPIS", {}, "ixVALORPIS", Dec2},
                                   {"ValorCOFINS", {}, "ixVALORCOFINS", Dec2},
                                   {"ValorINSS", {}, "ixVALORINSS", Dec2},
                                   {"ValorIR", {}, "ixVALORIRRF", Dec2},
                                   {"ValorCSLL", {}, "ixVALORCSLL", Dec2},
                                   {"AliquotaPIS", {}, "ixServicoNotaALIQPIS", Dec2},
                                   {"AliquotaCOFINS", {}, "ixServicoNotaALIQCOFINS", Dec2},
                                   {"AliquotaINSS", {}, "ixServicoNotaALIQINSS", Dec2},
                                   {"AliquotaIR", {}, "ixServicoNotaALIQIRRF", Dec2},
                                   {"AliquotaCSLL", {}, "ixServicoNotaALIQCSLL", Dec2},
                                   {"DescricaoRPS"},
                                   {"DDDPrestador", {}, "ixServicoNotaDDDFONEESTAB", Ddd},
                                   {"TelefonePrestador", {}, "ixServicoNotaNUMEROFONEESTAB", Fone},
                                   {"DDDTomador", {}, "ixDDDFONECLIENTE", Ddd},
                                   {"TelefoneTomador", {}, "ixNUMEROFONECLIENTE", Fone},
                                   {"MotCancelamento"}};
  return colunas;
}

// The code is the position in the table, so 2 gives "B". The range test keeps other codes from
// reading outside the array; they give an empty string.
QString PegarOperacao(int codigo) {
  static const char* const letras[] = {"", "A", "B", "C", "D", "J"};
  return codigo >= 0 && codigo <= 5 ? QString::fromLatin1(letras[codigo]) : QString();
}

// Again by position, and not in alphabetical order: 0 gives "C", 5 gives "T", 7 gives "H". Sorting
// or inserting letters would change the meaning of existing codes.
QString PegarTributacao(int codigo) {
  static const char* const letras[] = {"C", "E", "F", "K", "N", "T", "G", "H"};
  return codigo >= 0 && codigo <= 7 ? QString::fromLatin1(letras[codigo]) : QString();
}

// An amount in cents, without point or sign, zero-filled to the width. Rounding comes before the
// conversion to an integer so that no fraction of a cent is merely cut: 1234.565 becomes 1234.57,
// then 123457, and at width 15 "000000000123457".
QString FormatarValorAssinatura(const Decimal& valor, int largura) {
  const Decimal centavos = valor.round(2, Rounding::HalfAwayFromZero) * Decimal(100);
  return Esquerda(QString::number(centavos.abs().toInt64()), largura, u'0');
}

QString AliquotaAtividade(const Decimal& aliquota) {
  QString t = aliquota.normalized().toString();
  // Zeros are cut only behind a decimal point, otherwise 10 would turn into 1. So 2.50 gives "2.5"
  // and 5.00 gives "5", the bare point going last.
  if (t.contains(u'.')) {
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
  }
  return t;
}

// The fields are joined without separators, so position alone tells them apart: order and widths
// must stay, and a value longer than its width pushes the later ones along. The situacao enters
// unfilled. A tipoRecolhimento of "A" becomes "N" and anything else "S". The second amount is a
// constant zero, in line with the 0.00 deductions MontarLote writes in the header.
QString TextoAssinatura(const PartesAssinatura& p) {
  return Esquerda(p.inscricaoMunicipal, 11, u'0') + Direita(p.serie, 5, u' ') + Esquerda(p.numero, 12, u'0') +
         p.emissao.toString(QStringLiteral("yyyyMMdd")) + Direita(p.tributacao, 2, u' ') + p.situacao +
         (p.tipoRecolhimento == QLatin1String("A") ? QStringLiteral("N") : QStringLiteral("S")) +
         FormatarValorAssinatura(p.valor, 15) + FormatarValorAssinatura(Decimal(), 15) + QStringLiteral("0") +
         Direita(p.codigoAtividade, 9, u'0') + Esquerda(p.cpfCnpjTomador, 14, u'0');
}

// The digest is taken over Latin-1 bytes, one per character; hashing UTF-8 instead would change it
// for any text with accents. The result is 40 lower-case hexadecimal digits.
QString CalcularHashSHA1(const QString& texto) {
  return QString::fromLatin1(QCryptographicHash::hash(toLatin1Strict(texto), QCryptographicHash::Sha1).toHex());
}

// Returns the empty Lote, to which the caller appends the RPS. The header is unfinished until
// FecharCabecalho has run.
XmlNode MontarLote(TnXMLDocument& documento, const QString& remetente, const QString& razao) {
  XmlNode raiz = documento.CriarDocumento(QStringLiteral("ns1:ReqEnvioLoteRPS"));
  // The prefixes are the layout's names: declared as it writes them, the schema location beside them.
  raiz.SetAttribute(QStringLiteral("xmlns:ns1"), kNsLote);
  raiz.SetAttribute(QStringLiteral("xmlns:tipos"), kNsTipos);
  raiz.SetAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
  // The attribute holds a pair, the namespace and then its schema, divided by a space.
  raiz.SetAttribute(QStringLiteral("xsi:schemaLocation"), kNsLote + u' ' + kSchemaLocation);
  XmlNode cab = raiz.AddChild(QStringLiteral("Cabecalho"));
  // Elements whose values depend on the RPS are created blank now, which fixes their place in the
  // sequence. FecharCabecalho finds them by these names, so a rename has to be made in both.
  for (const auto& [nome, valor] :
       std::initializer_list<std::pair<const char*, QString>>{{"CodCidade", {}},
                                                              {"CPFCNPJRemetente", remetente},
                                                              {"RazaoSocialRemetente", razao},
                                                              {"transacao", QStringLiteral("true")},
                                                              {"dtInicio", {}},
                                                              {"dtFim", {}},
                                                              {"QtdRPS", {}},
                                                              {"ValorTotalServicos", {}},
                                                              {"ValorTotalDeducoes", QStringLiteral("0.00")},
                                                              {"Versao", QStringLiteral("1")},
                                                              {"MetodoEnvio", QStringLiteral("WS")}})
    cab.AddChild(QLatin1String(nome), valor);
  XmlNode lote = raiz.AddChild(QStringLiteral("Lote"));
  lote.SetAttribute(QStringLiteral("Id"), QStringLiteral("lote:"));
  return lote;
}

// Called once per RPS, in any order of dates. An invalid date stands for "none yet", so the first
// RPS sets both ends: issues on the 5th, 2nd and 9th leave inicio on the 2nd and fim on the 9th.
void Totais::Somar(const QDateTime& emissao, const Decimal& valor) {
  if (!inicio.isValid() || emissao < inicio) inicio = emissao;
  if (!fim.isValid() || emissao > fim) fim = emissao;
  ++qtd;
  total += valor;
}

// To be called after the last Somar, on a root made by MontarLote: it only sets the text of
// elements that are already there. The city code is zero-filled to four digits, 75 becoming
// "0075".
void FecharCabecalho(XmlNode raiz, const Totais& t) {
  XmlNode cab = raiz.FindChild(QStringLiteral("Cabecalho"));
  for (const auto& [nome, valor] : std::initializer_list<std::pair<const char*, QString>>{
           {"CodCidade", Zeros(t.codCidade, 4)},
           {"dtInicio", t.inicio.date().toString(QStringLiteral("yyyy-MM-dd"))},
           {"dtFim", t.fim.date().toString(QStringLiteral("yyyy-MM-dd"))},
           {"QtdRPS", QString::number(t.qtd)},
           {"ValorTotalServicos", Dec2(t.total)}})
    cab.FindChild(QLatin1String(nome)).SetText(valor);
}

// Line ends are first reduced to a bare LF and then all widened to CRLF. Without the first step,
// an existing CRLF would come out as CR CR LF.
QString TextoDoLote(const XmlNode& raiz) {
  QString t = zuli::xml::TextoDoElemento(raiz);
  return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n")) +
         QStringLiteral("\r\n");
}

// Everything is set on the transport before Executar, and the answer is fetched only afterwards.
// Both address properties receive the same URL.
QString Enviar(zuli::cancelamento::TnTransporteNfseDSF& transporte, const Envio& e) {
  transporte.Ambiente(e.ambiente);
  transporte.Operacao(QStringLiteral("Envio"));
  transporte.CnpjRemetente(e.cnpj);
  transporte.UrlServico(e.url);
  transporte.UrlServicoEnvio(e.url);
  transporte.Sistema(QStringLiteral("DSFNET"));
  transporte.Municipio(e.codCidade);
  transporte.Certificado(e.certificado);
  transporte.NumeroLote(e.lote);
  transporte.Executar();
  return transporte.RetornoEnvio();
}

// A blank or missing setting falls back to the user's local application data folder. Only the path
// is put together; the folder is not created here.
QString PastaGeradas() {
  QString base = Settings::current().value(QStringLiteral("NfsePastaDados")).toString().trimmed();
  if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  return QDir(base).filePath(QStringLiteral("NFSe/Geradas"));
}

// The RPS number also names the batch and the RPS: 57 gives the Ids "lote:57" and "rps:57". The
// text is returned unsigned, since ChamarPorta signs the Lote.
QString PedidoConsultaRps(const QString& codCidade, const QString& cnpj, const QString& inscricao, qint64 numero) {
  TnXMLDocument documento;
  XmlNode lote = Pedido(documento, "ns1:ReqConsultaNFSeRPS", codCidade, cnpj, QString::number(numero));
  XmlNode rps = lote.AddChild(QStringLiteral("RPSConsulta")).AddChild(QStringLiteral("RPS"));
  rps.SetAttribute(QStringLiteral("Id"), QStringLiteral("rps:%1").arg(numero));
  rps.AddChild(QStringLiteral("InscricaoMunicipalPrestador"), inscricao);
  rps.AddChild(QStringLiteral("NumeroRPS"), QString::number(numero));
  // The batch's SeriePrestacao.
  rps.AddChild(QStringLiteral("SeriePrestacao"), QStringLiteral("99"));
  return zuli::xml::TextoDoElemento(documento.DocumentElement());
}

// The number of the NFS-e serves as the Lote's Id, the Nota's Id and NumeroNota. As with the
// query, no signature is added here.
QString PedidoCancelamento(const QString& codCidade, const QString& cnpj, const QString& inscricao, const QString& nfse,
                           const QString& verificacao) {
  TnXMLDocument documento;
  XmlNode nota = Pedido(documento, "ns1:ReqCancelamentoNFSe", codCidade, cnpj, nfse).AddChild(QStringLiteral("Nota"));
  nota.SetAttribute(QStringLiteral("Id"), QStringLiteral("nota:") + nfse);
  nota.AddChild(QStringLiteral("InscricaoMunicipalPrestador"), inscricao);
  nota.AddChild(QStringLiteral("NumeroNota"), nfse);
  nota.AddChild(QStringLiteral("CodigoVerificacao"), verificacao);
  nota.AddChild(QStringLiteral("MotivoCancelamento"), QStringLiteral("Cancelamento solicitado pelo prestador"));
  return zuli::xml::TextoDoElemento(documento.DocumentElement());
}

RespostaRps LerRespostaConsultaRps(const QString& resposta, int escritorio, qint64 numero, const QString& serie) {
  RespostaRps r;
  // Set before anything is parsed, so that each early return carries this reason. It is cleared
  // when a note is found and replaced when the service reports errors.
  r.motivo = Vdconsts::text("ZuliSNfseRespostaIlegivel");
  TnXMLDocument documento;
  try {
    documento.LoadFromXML(resposta);
  } catch (const std::exception&) {
    return r;
  }
  const XmlNode retorno =
      TnUtilNFSE::PegarNodePorNome(documento.DocumentElement(), QStringLiteral("RetornoConsultaNFSeRPS"));
  if (!retorno) return r;
  const XmlNode notas = TnUtilNFSE::PegarNodePorNome(retorno, QStringLiteral("NotasConsultadas"));
  for (const XmlNode& nota : notas ? notas.ChildElements() : QList<XmlNode>()) {
    // Notes of other RPS are passed over. The comparison is between numbers, so "0057" matches 57.
    if (nota.FindChild(QStringLiteral("NumeroRPS")).Text().trimmed().toLongLong() != numero) continue;
    TNFSeGerada g;
    g.codigoEscrit = QString::number(escritorio);
    // Office, series and number come from the caller's question, not from the answer.
    g.serieRps = serie;
    g.numeroRps = QString::number(numero);
    g.status = QStringLiteral("1");
    g.numeroNfse = nota.FindChild(QStringLiteral("NumeroNota")).Text().trimmed();
    g.codigoVerificacao = nota.FindChild(QStringLiteral("CodigoVerificacao")).Text().trimmed();
    g.dataEmissao = nota.FindChild(QStringLiteral("DataProcessamento")).Text().trimmed();
    // Without a processing date, the issue date of the RPS takes its place.
    if (g.dataEmissao.isEmpty()) g.dataEmissao = nota.FindChild(QStringLiteral("DataEmissaoRPS")).Text().trimmed();
    r.nfses << g;
  }
  if (!r.nfses.isEmpty()) {
    r.tipo = RespostaRps::Emitida;
    r.motivo.clear();
    return r;
  }
  // Only the service's errors and no note: it has no such RPS.
  const XmlNode erros = TnUtilNFSE::PegarNodePorNome(retorno, QStringLiteral("Erros"));
  QStringList mensagens;
  for (const XmlNode& e : erros ? erros.ChildElements() : QList<XmlNode>())
    mensagens << e.FindChild(QStringLiteral("Codigo")).Text().trimmed() + QStringLiteral(" - ") +
                     e.FindChild(QStringLiteral("Descricao")).Text().trimmed();
  // Neither a matching note nor an error proves nothing about the RPS, so the result is not
  // Ausente and keeps the unreadable reason.
  if (mensagens.isEmpty()) return r;
  r.tipo = RespostaRps::Ausente;
  r.motivo = mensagens.join(QLatin1Char(' '));
  return r;
}

// Reads the office's data once and returns a function to be called for each RPS number. An office
// without an establishment gives an empty function, which the caller must test for: calling it
// would throw std::bad_function_call.
std::function<RespostaRps(qint64)> ConsultaPorRps(const EnvioEmCurso& envio, const QString& pastaLog) {
  const int escritorio = envio.escritorio;
  // The municipality is a LEFT JOIN so that an establishment without one still returns a row; its
  // null federal code then leaves siafi empty.
  QSqlQuery estab = nDMConexao().ExecuteQuery(
      "SELECT ES.INSCRFEDERAL, ES.INSCRMUNIC, M.CODIGOFEDERAL FROM ESTAB ES JOIN ESCRITORIO E ON"
      " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB LEFT JOIN MUNICIPIO M ON"
      " M.SIGLAESTADO = ES.SIGLAESTADO AND M.CODIGOMUNIC = ES.CODIGOMUNIC WHERE E.CODIGOESCRIT = ?",
      {escritorio});
  if (!estab.next()) return {};
  const QString cnpj = Esquerda(Nutil::InscrFederalCanonica(estab.value(0).toString()), 14, u'0');
  const QString inscricao = Nutil::SoDigitos(estab.value(1).toString());
  const std::optional<qint64> siafi = ExtrairCodigoSIAFI(estab.value(2).toString());
  zuli::nfse::ConfigServicoWsdl c;
  // The address and port the send takes.
  c.url = TnUtilNFSE::VarNfse(QStringLiteral("URLAmbiente"), escritorio, true);
  c.pastaLog = pastaLog;
  c.certificado = TnUtilNFSE::PegarCertificado(escritorio);
  c.soapAction = QStringLiteral("consultarNFSeRps");
  const QString serie = envio.serie;
  // Captured by copy, because the function outlives envio and these locals; mutable, because the
  // description in c changes with each number.
  return [=](qint64 n) mutable {
    if (!siafi) return RespostaRps{RespostaRps::Desconhecida, {}, Vdconsts::text("ZuliSRpsDsfSemCodigoFederal")};
    c.descricao = QStringLiteral("DSF_Consulta_RPS_%1").arg(n);
    const std::optional<QString> r = ChamarPorta(PedidoConsultaRps(QString::number(*siafi), cnpj, inscricao, n), c);
    // No port means nothing was asked, so the answer is Desconhecida and never Ausente.
    if (!r) return RespostaRps{RespostaRps::Desconhecida, {}, Vdconsts::text("ZuliSRpsDsfSemPorta")};
    return LerRespostaConsultaRps(*r, escritorio, n, serie);
  };
}

// Signs the Lote element of the request with the configuration's certificate, then calls and logs.
// Returns nullopt only when no port could be created; an exception from the signing or the call is
// not caught here.
std::optional<QString> ChamarPorta(const QString& pedido, const zuli::nfse::ConfigServicoWsdl& c) {
  std::unique_ptr<TWsdlServico> porta = zuli::nfse::CriarServicoWsdl(QStringLiteral("LoteRps"), c);
  if (!porta) return std::nullopt;
  return porta->ChamarAndLog(GetCoDSAssinadorInstancia().AssinarTag(pedido, QStringLiteral("Lote"), c.certificado));
}

// Reads by position: the first child of the root is the header, its second element must be
// Sucesso, and its third holds the protocol. Reordering these indexes would change how a send is
// judged.
RespostaEnvio LerRespostaEnvio(const QString& resposta) {
  TnXMLDocument doc;
  QList<XmlNode> h;
  try {
    doc.LoadFromXML(resposta);
    const QList<XmlNode> raiz = doc.DocumentElement().ChildElements();
    if (!raiz.isEmpty()) h = raiz.first().ChildElements();
  } catch (const std::exception&) {
    h.clear();
  }
  // Unparseable XML or too short a header ends here as a default RespostaEnvio, neither accepted
  // nor refused.
  if (h.size() < 2) return {};
  if (h[1].LocalName() != QLatin1String("Sucesso") ||
      h[1].Text().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) != 0)
    return {RespostaEnvio::Recusado, {}};
  const QString protocolo = h.size() >= 3 ? h[2].Text().trimmed() : QString();
  // Success without a protocol does not count as accepted, so Aceito always comes with a protocol
  // that is not blank.
  return protocolo.isEmpty() ? RespostaEnvio{} : RespostaEnvio{RespostaEnvio::Aceito, protocolo};
}

}  // namespace zuli::rps::dsf
