#pragma once
// Tax values and due dates of one invoice of the billing run. Pure functions:
// the run reads its datasets into these structs and writes the results back.
#include <platform/decimal.h>

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace platform {
class TnDMConexao;
}

namespace zuli::impostos {

using platform::Decimal;

// --- Due dates -------------------------------------------------------------

struct Feriado {
  QDate data;
  bool anual = false;  // day and month repeat every year
};

// The holidays of one holiday table (FERIADO).
QList<Feriado> CarregarFeriados(platform::TnDMConexao& conexao, int codigoTabFeriado);

bool EFeriado(const QDate& data, const QList<Feriado>& feriados);

// Moves a Saturday, Sunday or holiday to a business day: forward when
// `posterga`, else backward. A business day comes back as it is.
QDate PegarDiaUtil(const QDate& data, const QList<Feriado>& feriados, bool posterga);

struct ContratoVencimento {
  int diaVcto = 0;            // DIAVCTO (98/99: end of base month / of the next one)
  int vencimentoFixoVar = 0;  // VENCIMENTOFIXOVAR
  int vctoSabDomFer = 0;      // VCTOSABDOMFER
};

// Due date before the business-day move. No value when the contract asks for a
// fixed day of the month but has day 0 (the run refuses it).
std::optional<QDate> CalcularVencimento(const ContratoVencimento& c, const QDate& dataBase, const QDate& dataVcto,
                                        bool desconsidDataVcto);

// The final due date: moved to a business day unless VCTOSABDOMFER is 0.
QDate VencimentoFinal(const ContratoVencimento& c, const QDate& vencimento, const QList<Feriado>& feriados);

// "Atenção! A Data de Vencimento gerada é menor que a Data de Emissão." ...
QString MsgVencimentoMenorEmissao(int codigoCliente);
// The same refusal for the single due date the user gave (pDataVcto), which
// the contract's business-day rule may have moved to `vencimento`.
QString MsgDataVctoMenorEmissao(const QDate& dataVcto, const QDate& vencimento, const QDate& emissao,
                                int codigoCliente);

// --- Roundings and the net ----------------------------------------------------

// ISS rounding of NFS-e system 41: rounds up only from a fraction of .51.
Decimal ArredondarIss(const Decimal& valor, int casas);

// Subtracts a withheld tax from the net; a tax larger than what is left is cut
// to it and the net is exhausted.
void PassoLiquido(Decimal& liquido, Decimal& imposto, bool& liquidoNaoEsgotado);

// --- Taxes of one invoice -----------------------------------------------------

struct Configuracao {
  Decimal aliqInss, aliqIrrf, aliqIss, aliqPis, aliqCofins, aliqCsll;
  Decimal valorMinimoInss, valorMinimoImpFederal, limitePisCofinsCsll;
  int sistemaNfse = 0;
  Decimal valorMinIssRetidoSC137;  // MUNICIPIO.VALORMINISSRETIDO of SC 137
};

// One exception row of the invoice (cdsTmpExcecaoIRRF/INSS/ISS).
struct LinhaExcecao {
  int codigoExcecao = 0;
  int codigoImposto = 0;
  int variacaoImposto = 0;
  Decimal valorServico, valorBonif, baseImposto, aliqImposto, valorImposto;
  QString normalRetido;        // ISS: list of 1 (normal) / 2 (withheld)
  Decimal valMinIssRetido;     // ISS: VALMINISSRETIDO
  int cfgValMinIssRetido = 0;  // ISS: 1 default rate, other zero
};

// One earlier IRRF accumulation row (cdsBaseIRRF).
struct BaseIrrfAnterior {
  Decimal aliqImposto, baseIrrf, valorIrrf;
  int codigoImposto = 0;
  int variacaoImposto = 0;
  bool utilizado = false;  // UtilizadoIRRF
};

// The sums of cdsBasePCC.
struct BasesPccAnteriores {
  Decimal basePis, baseCofins, baseCsll, valorPis, valorCofins, valorCsll;
};

struct NotaImpostos {
  Decimal valorBruto;
  Decimal baseInss, baseIrrf, baseIss, baseIssRetido, basePis, baseCofins, baseCsll;
  bool clienteEEscritorioEmSC137 = false;
  QList<LinhaExcecao> excecoesInss, excecoesIrrf, excecoesIss;
  QList<BaseIrrfAnterior> baseIrrfAnterior;
  BasesPccAnteriores pccAnterior;
};

struct ResultadoImpostos {
  Decimal valorLiquido, valorInss, valorIrrf, valorIss, valorIssRetido, valorPis, valorCofins, valorCsll;
  Decimal aliqInss, aliqIrrf, aliqIss, aliqIssRetido, aliqPis, aliqCofins, aliqCsll;
  // SC 137 withheld ISS below the minimum turns into ordinary ISS.
  Decimal baseIss, baseIssRetido;
};

// Computes the taxes in the run's order (INSS, IRRF, ISS, PIS/COFINS/CSLL, the last through the
// finance model's withheld-tax calculator) and
// fills the exception rows' VALORIMPOSTO; IRRF groups of earlier rates that no
// exception took are appended to `nota.excecoesIrrf` as CODIGOEXCECAO 0 rows.
ResultadoImpostos CalcularImpostosNota(NotaImpostos& nota, const Configuracao& cfg);

}  // namespace zuli::impostos
