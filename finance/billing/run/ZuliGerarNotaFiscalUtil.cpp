#include "ZuliGerarNotaFiscalUtil.h"

#include <platform/dictionary.h>
#include <platform/error.h>
#include <platform/nfse_sistema.h>

#include <QRegularExpression>
#include <limits>

using namespace platform;

namespace ZuliGerarNotaFiscal {

int InteiroDe(const QString& texto, int padrao) {
  bool ok = false;
  const int v = texto.trimmed().toInt(&ok);
  return ok ? v : padrao;
}

QDate DataDe(const TnpqParamItem& item, const QDate& padrao) {
  const QDate d = QDate::fromString(item.GetAsString().trimmed(), QStringLiteral("dd/MM/yyyy"));
  return d.isValid() ? d : padrao;
}

qint64 MaiorNumeroNota() {
  const DictEntry* e = DataDictionary::current().find(QStringLiteral("NUMERONS"));
  return e && e->rangeMax.isValid() ? e->rangeMax.toLongLong() : std::numeric_limits<qint32>::max();
}

qint64 LerNumeroInicial(const TnpqParamItem& item) {
  bool ok = false;
  const qint64 v = item.GetAsString().trimmed().toLongLong(&ok);
  if (!ok) throw Error(QStringLiteral("'%1' não é um número inteiro válido.").arg(item.GetAsString()));
  if (v < 1 || v > MaiorNumeroNota())
    throw EnParam(item.alias(), QStringLiteral("%1 aceita valores de 1 a %2: \"%3\" está fora da faixa.")
                                    .arg(item.titulo())
                                    .arg(MaiorNumeroNota())
                                    .arg(v));
  return v;
}

bool ObservacaoCaixaValida(const QString& modelo) {
  static const QRegularExpression tokens(
      QStringLiteral(R"(\[(SERIENS|NUMERONS|CODIGOCLIENTE|NOMEFANTASIA|RAZAOSOCIALCLIENTE)\])"),
      QRegularExpression::CaseInsensitiveOption);
  QString copia = modelo;
  copia.replace(tokens, QStringLiteral("x"));
  return !copia.contains(QLatin1Char('[')) && !copia.contains(QLatin1Char(']'));
}

QString OrdemItens(int ordenacao, int sistemaNFSe, int ordemServico) {
  QString ordem = ordenacao == 2 ? QStringLiteral("NOMECLIENTE;CODIGOCLIENTE") : QStringLiteral("CODIGOCLIENTE");
  if (platform::CapacidadesNFSe(sistemaNFSe).cortaPorCodigoMunicipal()) ordem += QStringLiteral(";CODIGOMUNICIPAL");
  switch (ordemServico) {
    case 1:
      ordem += QStringLiteral(";CODIGOSERVICOESCRIT;DESCRSERVICOESCRIT");
      break;
    case 2:
      ordem += QStringLiteral(";DESCRSERVICOESCRIT;CODIGOSERVICOESCRIT");
      break;
    case 3:
      ordem += QStringLiteral(";FIXOVARIAVEL;CODIGOSERVICOESCRIT");
      break;
    case 4:
      ordem += QStringLiteral(";FIXOVARIAVEL;DESCRSERVICOESCRIT");
      break;
    default:
      break;
  }
  return ordem;
}

const MenuModel::Node* ProcurarMenuItem(const MenuModel::Node& raiz, const QString& caption) {
  for (const MenuModel::Node& filho : raiz.children) {
    if (filho.caption.compare(caption, Qt::CaseInsensitive) == 0) return &filho;
    if (const MenuModel::Node* achado = ProcurarMenuItem(filho, caption)) return achado;
  }
  return nullptr;
}

QString MsgErroRateio(int codigo) {
  return QStringLiteral("Rateio de centro de custo inconsistente (código %1).").arg(codigo);
}

namespace {

FieldDef inteiro(const char* n) { return {.name = n, .type = FieldType::Integer}; }
FieldDef pequeno(const char* n) { return {.name = n, .type = FieldType::SmallInt}; }
FieldDef texto(const char* n, int tamanho) { return {.name = n, .type = FieldType::String, .size = tamanho}; }
FieldDef data(const char* n) { return {.name = n, .type = FieldType::Date}; }
// Amounts stay exact in memory; the writing rounds where the Parts say.
FieldDef valor(const char* n) { return {.name = n, .type = FieldType::Decimal, .precision = 18, .scale = 6}; }

}  // namespace

QList<FieldDef> DefsServicoNota() {
  QList<FieldDef> d{
      pequeno("CODIGOESCRIT"),         texto("SERIENS", 4),           inteiro("NUMERONS"),   inteiro("CODIGOCLIENTE"),
      texto("RAZAOSOCIALCLIENTE", 50), data("DATAINICIOATIVCLIENTE"), data("DATAEMISSAONS"), data("DATABASENS"),
      pequeno("VISTAPRAZO"),           pequeno("CODIGOCAIXACONTA")};
  for (const char* n : {"VALORBRUTO", "VALORSERVICO", "VALORBONIF", "VALORLIQUIDO", "VALORANTECIPADO"}) d << valor(n);
  d << texto("CANCELADANS", 1) << texto("IMPRESSANS", 1) << texto("OBSERVNOTA", 455) << texto("PERIODONOTA", 20);
  for (const char* n :
       {"BASEIRRF",      "BASECSLL", "BASEPIS",     "BASECOFINS", "BASEISS",   "BASEINSS",      "VALORIRRF",
        "VALORCSLL",     "VALORPIS", "VALORCOFINS", "VALORISS",   "VALORINSS", "BASEISSRETIDO", "VALORISSRETIDO",
        "ALIQISSRETIDO", "ALIQISS",  "ALIQIRRF",    "ALIQINSS",   "ALIQCSLL",  "ALIQPIS",       "ALIQCOFINS"})
    d << valor(n);
  d << inteiro("CODIGOUSUARIO") << FieldDef{.name = "DATAHORALCTO", .type = FieldType::DateTime}
    << inteiro("ORIGEMDADO") << data("DATAVCTO") << inteiro("CALCULOUIMP");
  return d;
}

QList<FieldDef> DefsServicoNotaItem() {
  return {pequeno("CODIGOESCRIT"),          texto("SERIENS", 4),           inteiro("NUMERONS"),
          pequeno("SEQSERVNOTAITEM"),       inteiro("CODIGOCLIENTE"),      inteiro("CODIGOSERVICOESCRIT"),
          inteiro("CODIGOSERVICOORIGINAL"), texto("NOMECLIENTE", 50),      texto("DESCRSERVICOESCRIT", 50),
          texto("FIXOVARIAVEL", 1),         valor("QTDADESERVNOTAITEM"),   valor("VALORUNITSERVNOTAITEM"),
          valor("VALORTOTALSERVNOTAITEM"),  data("DATASERVVAR"),           pequeno("SEQSERVVAR"),
          inteiro("SITANTECIPACAO"),        pequeno("CENTRALIZADO"),       texto("CODIGOMUNICIPAL", 15),
          texto("CODIGOATIVFEDERAL", 9),    texto("OBSSERVNOTAITEM", 255), texto("OBSERVLEITRANSP", 255)};
}

QList<FieldDef> DefsServicoVariavel() {
  return {pequeno("CODIGOESCRIT"),
          inteiro("CODIGOCLIENTE"),
          pequeno("CODIGOSERVICOESCRIT"),
          pequeno("CODIGOSERVICOORIGINAL"),
          data("DATASERVVAR"),
          pequeno("SEQSERVVAR"),
          texto("SERIENS", 4),
          inteiro("NUMERONS"),
          pequeno("SEQSERVNOTAITEM"),
          valor("VALORUNITSERVNOTAITEM")};
}

QList<FieldDef> DefsExcecao(bool iss) {
  QList<FieldDef> d{inteiro("CODIGOESCRIT"), texto("SERIENS", 4), inteiro("NUMERONS"), inteiro("CODIGOEXCECAO")};
  if (iss) d << texto("NORMALRETIDO", 3);
  d << inteiro("CODIGOIMPOSTO") << inteiro("VARIACAOIMPOSTO") << valor("VALORSERVICO") << valor("VALORBONIF")
    << valor("BASEIMPOSTO") << valor("VALORIMPOSTO") << valor("ALIQIMPOSTO");
  if (iss) d << pequeno("CFGVALMINISSRETIDO") << valor("VALMINISSRETIDO");
  return d;
}

QList<FieldDef> DefsServicoNotaComplem() {
  return {inteiro("CODIGOESCRIT"),
          texto("SERIENS", 4),
          inteiro("NUMERONS"),
          inteiro("NATUREZAOPERACAO"),
          inteiro("REGIMEESPECIALTRIBUTACAO"),
          texto("OPTANTESIMPLESNACIONAL", 2),
          texto("INCENTIVADORCULTURAL", 2),
          texto("SIGLAESTADOLOCALPREST", 2),
          inteiro("CODIGOMUNICLOCALPREST"),
          inteiro("CODIGOCNAESERVICO"),
          texto("TIPOINSCRINTERMEDIARIO", 18),
          texto("RPSSUBSTITUIDO", 20),
          texto("CONSTRUCAOCIVIL", 20),
          texto("INTERMSERVICO", 20),
          texto("SITUACAOTRIBUTARIAIPM", 3),
          texto("CODIGOTRIBMUNICSERVICO", 20),
          texto("SIGLAESTADOLOCALTRIB", 2),
          inteiro("CODIGOMUNICLOCALTRIB")};
}

}  // namespace ZuliGerarNotaFiscal
