// The demo office's services: one of each kind the billing run treats apart.
#include <platform/decimal.h>
#include <platform/demo.h>

using namespace platform;

namespace {

// The value is held as text and turned into a Decimal on saving, so an amount such as 850.00 never
// passes through binary floating point.
struct ServicoDemo {
  int codigo;
  const char* descricao;
  const char* valor;
  int tipo;
  int contaPlano;  // an analytic revenue account of the demo chart
};

const ServicoDemo servicos[] = {
    {1, "Honorários contábeis", "850.00", 1, 10},
    {2, "Ressarcimento de despesas", "120.00", 2, 10},
    {3, "Bonificação de pontualidade", "50.00", -1, 10},
};

// Adds 1 for each service GravarDemo reports as saved, so the result runs from 0 to 3. The last
// argument names CODIGOSERVICOESCRIT as the key, so the codes in the table must stay distinct.
// Descriptions are read as UTF-8 because they hold accents; the amounts are plain ASCII.
int GravarServicos() {
  int gravados = 0;
  for (const ServicoDemo& s : servicos)
    gravados +=
        GravarDemo(
            QStringLiteral("TZuliDMServicoEscrit"),
            {{QStringLiteral("CODIGOSERVICOESCRIT"), s.codigo},
             {QStringLiteral("DESCRSERVICOESCRIT"), QString::fromUtf8(s.descricao)},
             {QStringLiteral("VALORSERVICOESCRIT"), Decimal::fromString(QString::fromLatin1(s.valor)).toVariant()},
             {QStringLiteral("TIPOSERVICO"), s.tipo},
             {QStringLiteral("CODIGOCAIXAPLANO"), s.contaPlano},
             {QStringLiteral("FORMAQTDADE"), 1}},
            {QStringLiteral("CODIGOSERVICOESCRIT")})
            ? 1
            : 0;
  return gravados;
}

const DemoStep passo{30, QStringLiteral("Serviços do escritório"), GravarServicos};

}  // namespace
