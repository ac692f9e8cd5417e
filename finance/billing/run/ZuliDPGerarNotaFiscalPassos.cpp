// The step of the billing run that marks the billed variable services.
#include "ZuliContextoFaturamento.h"

#include <platform/progress.h>

using namespace platform;

namespace ZuliGerarNotaFiscal {

void AtualizarItensServicoVariavel(ContextoFaturamento& ctx) {
  TnFraProgresso& progresso = ctx.progresso;
  progresso.IncProgressoTotal();
  Dataset& itens = ctx.ds.servicoNotaItem;
  Dataset& links = ctx.ds.servicoVariavel;
  progresso.ConfigurarProgressoParcial(itens.recordCount(), QStringLiteral("Atualizando itens do Serviço Variável"));
  if (links.isEmpty()) return;
  const int modo = ctx.detalhaServicos;
  if (modo == 1)
    links.setIndexFieldNames(QStringLiteral("CODIGOCLIENTE;CODIGOSERVICOESCRIT"));
  else if (modo == 2)
    links.setIndexFieldNames(QStringLiteral("CODIGOCLIENTE;CODIGOSERVICOESCRIT;VALORUNITSERVNOTAITEM"));
  else if (modo == 3)
    links.setIndexFieldNames(
        QStringLiteral("CODIGOCLIENTE;CODIGOSERVICOESCRIT;CODIGOSERVICOORIGINAL;DATASERVVAR;SEQSERVVAR"));
  else
    return;

  const auto atribuir = [&] {
    links.edit();
    links["NUMERONS"].setValue(itens["NUMERONS"].value());
    links["SEQSERVNOTAITEM"].setValue(itens["SEQSERVNOTAITEM"].value());
    links.post();
  };
  for (itens.first(); !itens.eof(); itens.next()) {
    progresso.IncProgressoParcial();
    if (modo == 2 && itens["FIXOVARIAVEL"].asString().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0) continue;
    QVariantList chave{itens["CODIGOCLIENTE"].value(), itens["CODIGOSERVICOESCRIT"].value()};
    if (modo == 2) chave << itens["VALORUNITSERVNOTAITEM"].value();
    if (modo == 3)
      chave << itens["CODIGOSERVICOORIGINAL"].value() << itens["DATASERVVAR"].value() << itens["SEQSERVVAR"].value();
    if (!links.FindKey(chave)) continue;
    // A key whose first row took an invoice already gets nothing more.
    if (links["NUMERONS"].asInteger() != 0 || links["SEQSERVNOTAITEM"].asInteger() != 0) continue;
    if (modo == 3) {
      atribuir();
      continue;
    }
    const qint64 cliente = itens["CODIGOCLIENTE"].asInteger(), servico = itens["CODIGOSERVICOESCRIT"].asInteger();
    while (!links.eof() && links["CODIGOCLIENTE"].asInteger() == cliente &&
           links["CODIGOSERVICOESCRIT"].asInteger() == servico &&
           (modo != 2 || links["VALORUNITSERVNOTAITEM"].asDecimal() == itens["VALORUNITSERVNOTAITEM"].asDecimal())) {
      atribuir();
      links.next();
    }
  }
}

}  // namespace ZuliGerarNotaFiscal
