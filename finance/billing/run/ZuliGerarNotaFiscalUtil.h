#pragma once
// Pure pieces of the billing run: reading its parameters, the observation
// template check and the item order.
#include <platform/dataset.h>
#include <platform/menu.h>
#include <platform/params.h>

#include <QDate>
#include <QList>
#include <QString>

namespace ZuliGerarNotaFiscal {

// The text as an integer; `padrao` when empty or not a number.
int InteiroDe(const QString& texto, int padrao);
// The parameter as a date; `padrao` when empty or not a date.
QDate DataDe(const platform::TnpqParamItem& item, const QDate& padrao);
// The largest invoice number the invoice column holds.
qint64 MaiorNumeroNota();
// The first invoice number; a text that is not a number fails the run, a
// number outside 1 to MaiorNumeroNota() is refused naming the parameter.
qint64 LerNumeroInicial(const platform::TnpqParamItem& item);
// Whether the cash observation holds no bracket other than the five tokens.
bool ObservacaoCaixaValida(const QString& modelo);
// Index field names of the items: by client or name, the municipal code
// unless the NFS-e system cuts no invoice by it, then the report's service
// order (0: none).
QString OrdemItens(int ordenacao, int sistemaNFSe, int ordemServico);
// The first item of the menu tree captioned `caption`, sub-menus included.
const platform::MenuModel::Node* ProcurarMenuItem(const platform::MenuModel::Node& raiz, const QString& caption);
// Whether a fixed service's months list ("3;6;9;12", ";3;6;") holds the month.
bool MesDoServicoFixo(const QString& periodo, int mes);
// "[DICDATABASE]" and "[DICDATAEMISSAO]" of a complement as mm/yyyy, case ignored.
QString SubstituirDatasComplemento(const QString& complemento, const QDate& base, const QDate& emissao);
// Text of a cost-centre apportionment error code.
QString MsgErroRateio(int codigo);

}  // namespace ZuliGerarNotaFiscal
