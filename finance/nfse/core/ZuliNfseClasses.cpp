/*
 * Turns municipal service answers into the records the batch query and write-back use, and
 * supplies the column sets and formatting that NFS-e batches share. Dates go through LerDataHora,
 * which tries a digit reader before the slower parsers. The ABRASF readers match XML elements by
 * local name, so a provider's namespace prefix makes no difference, and what they do not find
 * comes back as empty text or an empty list. The three readers are handed out as single static
 * objects, and TnLeitorNfseAbrasf keeps the office code of its latest Exec. The municipality code
 * is looked up from the office and accepted only with seven digits.
 */
#include "ZuliNfseClasses.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/error.h>

using namespace platform;

namespace zuli::nfse {

namespace {

// "dd/MM/yyyy HH:mm:ss" read by its digits: Qt's format parser costs ten
// times the date itself, once per note of a result file. Anything else, a
// date that does not exist included, is left to the parser.
std::optional<QDateTime> LerDataHoraComum(const QString& t) {
  // Each 0 stands for one ASCII digit and any other character for itself. sizeof counts the
  // terminating null, hence the minus one: the text must have exactly 19 characters.
  static constexpr char molde[] = "00/00/0000 00:00:00";
  if (t.size() != qsizetype(sizeof molde - 1)) return std::nullopt;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const bool digito = t[i] >= u'0' && t[i] <= u'9';
    if (molde[i] == '0' ? !digito : t[i] != QLatin1Char(molde[i])) return std::nullopt;
  }
  // Relies on the check above having proved every position read to be a digit. For "05/03/2024
  // 14:30:00", numero(6, 4) gives 2024, numero(3, 2) gives 3 and numero(0, 2) gives 5.
  const auto numero = [&t](int de, int tamanho) {
    int n = 0;
    for (int i = de; i < de + tamanho; ++i) n = n * 10 + (t[i].unicode() - u'0');
    return n;
  };
  const QDate dia(numero(6, 4), numero(3, 2), numero(0, 2));
  const QTime hora(numero(11, 2), numero(14, 2), numero(17, 2));
  if (!dia.isValid() || !hora.isValid()) return std::nullopt;
  const QDateTime momento(dia, hora);
  if (!momento.isValid()) return std::nullopt;
  return momento;
}

}  // namespace

// Tries the forms from the most common to the rarest and returns the first that reads as a valid
// moment. The text is trimmed first, so blanks around a date do no harm and a blank text is no
// date.
std::optional<QDateTime> TnNfseUtils::LerDataHora(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return std::nullopt;
  if (const auto d = LerDataHoraComum(t)) return d;
  // A hyphen at index 4 marks a year-first text such as "2024-03-05"; in the day-first forms that
  // index holds a digit of the month. The size is tested first so that the index exists. Such a
  // text never reaches the formats below.
  if (t.size() >= 10 && t[4] == u'-') {
    // An ISO text that is no date is as unreadable as any other.
    try {
      const QDateTime d = TnUtilNFSE::DateTimeXMLToDateTime(t);
      if (d.isValid()) return d;
    } catch (const Error&) {
    }
    return std::nullopt;
  }
  // fromString needs the whole text to match, so "05/03/2024 14:30" fails the format with seconds
  // and is taken by the next one.
  for (const char* formato :
       {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd.MM.yyyy HH.mm.ss", "dd.MM.yyyy HH:mm:ss"}) {
    const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(formato));
    if (d.isValid()) return d;
  }
  // A date without a time becomes midnight of that day.
  for (const char* formato : {"dd/MM/yyyy", "dd.MM.yyyy"}) {
    const QDate d = QDate::fromString(t, QString::fromLatin1(formato));
    if (d.isValid()) return QDateTime(d, QTime(0, 0));
  }
  return std::nullopt;
}

QString TnNfseResumo::GetDescricao() const {
  return QStringLiteral("Nfs-e nº %1 (RPS %2 série %3)").arg(NfseNumero).arg(NumeroNS).arg(SerieNS);
}

// The mask has no thousands separator, so a comma in the formatted text can only be the decimal
// one: with casas 2 the mask is "0.00" and "1234,50" becomes "1234.50". Zero or fewer places give
// the mask "0".
QString TnNfseUtils::IntFormatFloat(const Decimal& valor, int casas) {
  const QString mascara = casas > 0 ? QStringLiteral("0.") + QString(casas, u'0') : QStringLiteral("0");
  return FormatarDecimal(valor, mascara).replace(u',', u'.');
}

// Keeps the order of the summaries, one entry for each. The time of day is dropped here, whereas
// TnLeitorNfseAbrasf passes on the issue date as the answer wrote it, so the same field can hold
// either form.
TNFSeGeradaArray TnNfseUtils::CriarNFSeGeradaArray(const TnNfseResumoArray& resumos, int codigoEscrit) {
  const auto data = [](const QDateTime& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
  };
  TNFSeGeradaArray lista;
  for (const TnNfseResumo& r : resumos) {
    TNFSeGerada g;
    g.codigoEscrit = QString::number(codigoEscrit);
    g.numeroRps = QString::number(r.NumeroNS);
    g.serieRps = r.SerieNS;
    g.status = r.Status.isEmpty() ? QStringLiteral("1") : r.Status;
    g.codigoVerificacao = r.CodigoVerif;
    g.dataEmissao = data(r.DataEmissao);
    g.dataCancelamento = data(r.DataCancelamento);
    g.numeroNfse = r.NfseNumero;
    g.codigoVerificacaoCancelamento = r.CodigoVerifCancel;
    lista << g;
  }
  return lista;
}

// Takes the first list or bare CompNfse found and makes one entry from each of its child elements.
// In document order a ListaNfse comes before the CompNfse elements inside it, so a full list is
// walked as a list.
TNFSeGeradaArray TnLeitorNfseAbrasf::Exec(const XmlNode& raiz, int codigoEscrit) {
  FCodigoEscrit = codigoEscrit;
  TNFSeGeradaArray lista;
  // The document's own root is a candidate too ("/descendant-or-self").
  const XmlNode no = TnXmlUtils::SelectNode(
      raiz, QStringLiteral("(%1) | (%2)").arg(TnXmlUtils::X({"ListaNfse"}), TnXmlUtils::X({"CompNfse"})));
  if (no.isNull()) return lista;
  const auto valor = [](const XmlNode& filho, const QString& caminho) {
    const XmlNode achado = TnXmlUtils::SelectNode(filho, caminho);
    return achado.isNull() ? QString() : achado.Text();
  };
  const auto local = [](const QStringList& nomes) {
    QStringList passos;
    for (const QString& n : nomes) passos << QStringLiteral("*[local-name()='%1']").arg(n);
    return QStringLiteral(".//") + passos.join(u'/');
  };
  for (const XmlNode& filho : no.ChildElements()) {
    TNFSeGerada g;
    g.codigoEscrit = QString::number(FCodigoEscrit);
    g.numeroRps = valor(filho, local({"IdentificacaoRps", "Numero"}));
    g.serieRps = valor(filho, local({"IdentificacaoRps", "Serie"}));
    g.status = QStringLiteral("1");
    // The NFS-e's own number: the first Numero outside the RPS identification.
    g.numeroNfse = valor(filho, QStringLiteral(".//*[local-name()='Numero'][not(ancestor::*[local-name()="
                                               "'IdentificacaoRps'])]"));
    // The provider may be identified by either document, so both paths are joined and whichever is
    // present supplies the value.
    g.cnpjPrestador =
        valor(filho, QStringLiteral("(%1) | (%2)").arg(local({"Prestador", "Cnpj"}), local({"Prestador", "Cpf"})));
    g.dataEmissao = valor(filho, local({"DataEmissao"}));
    g.codigoVerificacao = valor(filho, local({"CodigoVerificacao"}));
    lista << g;
  }
  return lista;
}

QStringList TnLeitorMensagensRetornoAbrasf::Exec(const XmlNode& raiz) {
  QStringList mensagens;
  const XmlNode lista = TnUtilNFSE::PegarNodePorNome(raiz, QStringLiteral("ListaMensagemRetorno"));
  if (lista.isNull()) return mensagens;
  for (const XmlNode& filho : lista.ChildElements())
    if (!filho.ChildElements().isEmpty()) mensagens << TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(filho);
  return mensagens;
}

// Without tags the selector takes the text at any depth of the message element; with tags it takes
// only the text of direct children so named. With {"Codigo", "Mensagem"}, the texts "E10" and
// "Nota inexistente" give "E10 - Nota inexistente".
QStringList TnLeitorMensagensRetornoGenerico::Exec(const XmlNode& raiz, const QString& nomeTagMensagemRetorno,
                                                   const QStringList& tags) {
  QString seletor = QStringLiteral(".//text()");
  if (!tags.isEmpty()) {
    QStringList alternativas;
    for (const QString& t : tags) alternativas << QStringLiteral("(./*[local-name()='%1']/text() )").arg(t);
    seletor = alternativas.join(QStringLiteral(" | "));
  }
  QStringList mensagens;
  for (const XmlNode& m : TnXmlUtils::SelectNodes(raiz, TnXmlUtils::X({nomeTagMensagemRetorno}))) {
    QStringList textos;
    for (const XmlNode& t : TnXmlUtils::SelectNodes(m, seletor)) textos << t.Text();
    const QString texto = textos.join(QStringLiteral(" - ")).trimmed();
    if (!texto.isEmpty()) mensagens << texto;
  }
  return mensagens;
}

// Created on the first call and then shared by all callers for the life of the process; the caller
// gets a reference and must not delete it.
TnLeitorNfseAbrasf& LeitorNfseAbrasf() {
  static TnLeitorNfseAbrasf leitor;
  return leitor;
}
TnLeitorMensagensRetornoAbrasf& LeitorMensagensRetornoAbrasf() {
  static TnLeitorMensagensRetornoAbrasf leitor;
  return leitor;
}
TnLeitorMensagensRetornoGenerico& LeitorMensagensRetornoGenerico() {
  static TnLeitorMensagensRetornoGenerico leitor;
  return leitor;
}

}  // namespace zuli::nfse

namespace {

// Builds one column definition for the two Colunas lists. Decimal columns get 18 digits in total
// with 6 after the point, which leaves 12 for the whole part.
platform::FieldDef ColunaMapper(platform::FieldType tipo, const char* nome, int tamanho) {
  platform::FieldDef d;
  d.name = QString::fromLatin1(nome);
  d.type = tipo;
  d.size = tamanho;
  // Amounts and rates keep what the batch computed; the documents round.
  if (tipo == platform::FieldType::Decimal) {
    d.precision = 18;
    d.scale = 6;
  }
  return d;
}

}  // namespace

namespace zuli::nfse {

// The same .inc list declares the members in the header, binds them to column names here and
// defines the columns in Colunas, so one line added there reaches all three. The map is built
// once, on first use.
const platform::FieldMapper<TnMapperRps>& TnMapperRps::MapearFields() {
  static const platform::FieldMapper<TnMapperRps> mapa{
#define X(tipo, membro, coluna, tamanho) {coluna, &TnMapperRps::membro},
#include "ZuliNfseMapperRps.inc"
#undef X
  };
  return mapa;
}

// The first argument of each X line is pasted after FieldType::, so it must be the exact name of
// an enumerator.
QList<platform::FieldDef> TnMapperRps::Colunas() {
  return {
#define X(tipo, membro, coluna, tamanho) ColunaMapper(platform::FieldType::tipo, coluna, tamanho),
#include "ZuliNfseMapperRps.inc"
#undef X
  };
}

const platform::FieldMapper<TnMapperItensNota>& TnMapperItensNota::MapearFields() {
  static const platform::FieldMapper<TnMapperItensNota> mapa{
#define X(tipo, membro, coluna, tamanho) {coluna, &TnMapperItensNota::membro},
#include "ZuliNfseMapperItens.inc"
#undef X
  };
  return mapa;
}

QList<platform::FieldDef> TnMapperItensNota::Colunas() {
  return {
#define X(tipo, membro, coluna, tamanho) ColunaMapper(platform::FieldType::tipo, coluna, tamanho),
#include "ZuliNfseMapperItens.inc"
#undef X
  };
}

// " 3 " gives "3", while "0", "7" and "12" give empty text.
QString RegimeEspecialNoEsquema(const QString& regime) {
  const QString r = regime.trimmed();
  return r.size() == 1 && r[0] >= u'1' && r[0] <= u'6' ? r : QString();
}

// The IBGE column wins when both hold a usable code. The range check is what demands seven digits:
// 3550308 passes, 355030 does not and the next column is tried. The result is rebuilt from the
// number, so leading zeros disappear. On success `visto` is left untouched.
QString CodigoMunicipioIbge(const QVariant& ibge, const QVariant& rais, QString* visto) {
  for (const QVariant* v : {&ibge, &rais}) {
    if (v->isNull()) continue;
    bool ok = false;
    const qint64 codigo = v->toString().trimmed().toLongLong(&ok);
    if (ok && codigo >= 1000000 && codigo <= 9999999) return QString::number(codigo);
  }
  // The IBGE column is reported whenever it is not null, even if blank; the RAIS column only when
  // the IBGE one is null.
  if (visto)
    *visto = !ibge.isNull() ? ibge.toString().trimmed() : rais.isNull() ? QString() : rais.toString().trimmed();
  return {};
}

// The joins are inner, so an office without its establishment or municipality row yields no line:
// the result and `visto` are then both empty. The two selected columns must stay in this order,
// since they are read by position.
QString CodigoIbgeEscritorio(int codigoEscrit, QString* visto) {
  const auto linha = nDMConexao().PrimeiraLinha(
      "SELECT M.CODIGOFEDERAL, M.CODIGORAIS FROM ESCRITORIO E"
      " JOIN ESTAB ES ON ES.CODIGOEMPRESA = E.CODIGOEMPRESA AND ES.CODIGOESTAB = E.CODIGOESTAB"
      " JOIN MUNICIPIO M ON M.SIGLAESTADO = ES.SIGLAESTADO AND M.CODIGOMUNIC = ES.CODIGOMUNIC"
      " WHERE E.CODIGOESCRIT = ?",
      {codigoEscrit});
  if (!linha) {
    if (visto) visto->clear();
    return {};
  }
  return CodigoMunicipioIbge(linha->value(0), linha->value(1), visto);
}

}  // namespace zuli::nfse
