/*
 * Turns the raw parameter texts of the billing run into checked values and builds the field list
 * that orders its items. The lenient readers fall back to the caller's default, while the invoice
 * number reader throws, with its upper limit taken from the data dictionary. The functions keep no
 * state between calls.
 */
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
  // Without a dictionary entry or a maximum in it, the limit is that of a 32-bit integer.
  return e && e->rangeMax.isValid() ? e->rangeMax.toLongLong() : std::numeric_limits<qint32>::max();
}

qint64 LerNumeroInicial(const TnpqParamItem& item) {
  bool ok = false;
  // Parsed as 64 bits, so 3000000000 is still read as a number and gets the range message rather
  // than the "not an integer" one.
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
  // Known tokens vanish first, so a leftover bracket means an unknown or broken one: "NF
  // [NUMERONS] [X]" becomes "NF x [X]" and is refused.
  copia.replace(tokens, QStringLiteral("x"));
  return !copia.contains(QLatin1Char('[')) && !copia.contains(QLatin1Char(']'));
}

QString OrdemItens(int ordenacao, int sistemaNFSe, int ordemServico) {
  // Ordering by name still adds the code, which keeps clients of the same name apart.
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
  // Depth first: a match inside an earlier sub-menu wins over a later sibling. The root's own
  // caption is not compared, and the result points into the caller's tree.
  for (const MenuModel::Node& filho : raiz.children) {
    if (filho.caption.compare(caption, Qt::CaseInsensitive) == 0) return &filho;
    if (const MenuModel::Node* achado = ProcurarMenuItem(filho, caption)) return achado;
  }
  return nullptr;
}

QString MsgErroRateio(int codigo) {
  return QStringLiteral("Rateio de centro de custo inconsistente (código %1).").arg(codigo);
}

}  // namespace ZuliGerarNotaFiscal
