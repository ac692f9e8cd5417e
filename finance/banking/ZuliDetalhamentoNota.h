#pragma once
// What a payer-detail record tells of a title's invoice: its services with
// their amounts, the taxes withheld from it and the office's trade name. The
// layouts that print them (Banco do Brasil 250, Banrisul) read them here.
#include <platform/decimal.h>

#include <QList>
#include <QString>

namespace zuli::remessa {

struct ServicoDetalhado {
  QString descricao, observacao;
  platform::Decimal valor;
};

struct DetalhamentoNota {
  QList<ServicoDetalhado> servicos;  // in the order of their service codes
  platform::Decimal retido;          // IRRF, CSLL, PIS, COFINS, INSS and ISS withheld; a null column counts 0
};

// The invoice a document number names: its series letters and its digits.
struct DocumentoNota {
  QString serie;
  qint64 numero = 0;
};
// Empty series: the document is not an invoice's and has no detail.
DocumentoNota SepararDocumento(const QString& numeroDcto);

DetalhamentoNota CarregarDetalhamento(int codigoEscrit, const DocumentoNota& nota);
// ESTAB.NOMEFANTASIA of the office's establishment; empty when none.
QString PegarNomeFantasia(int codigoEscrit);
// ESTAB.INSCRFEDERAL of the office's establishment; empty when none.
QString PegarInscricaoEstab(int codigoEscrit);

}  // namespace zuli::remessa
