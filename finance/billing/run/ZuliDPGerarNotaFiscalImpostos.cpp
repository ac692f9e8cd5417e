// Tax values and due dates: each invoice's rows read into the tax functions
// of the billing taxes, their results written back into the header and the
// exception rows.
#include "ZuliDPGerarNotaFiscal.h"
#include "ZuliGerarNotaFiscalUtil.h"
#include "ZuliImpostosNota.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/schema.h>

using namespace platform;
using namespace ZuliGerarNotaFiscal;
namespace imp = zuli::impostos;

namespace {

// Rows of one invoice in an exception dataset, for the life of the object.
class FaixaNota {
public:
  FaixaNota(Dataset& d, const QVariantList& chave) : FDataset(d) { d.SetRange(chave, chave); }
  ~FaixaNota() { FDataset.CancelRange(); }

private:
  Dataset& FDataset;
};

QList<imp::LinhaExcecao> LerExcecoes(Dataset& t, bool iss) {
  QList<imp::LinhaExcecao> linhas;
  for (t.first(); !t.eof(); t.next()) {
    imp::LinhaExcecao l;
    l.codigoExcecao = static_cast<int>(t["CODIGOEXCECAO"].asInteger());
    l.codigoImposto = static_cast<int>(t["CODIGOIMPOSTO"].asInteger());
    l.variacaoImposto = static_cast<int>(t["VARIACAOIMPOSTO"].asInteger());
    l.valorServico = t["VALORSERVICO"].asDecimal();
    l.valorBonif = t["VALORBONIF"].asDecimal();
    l.baseImposto = t["BASEIMPOSTO"].asDecimal();
    l.aliqImposto = t["ALIQIMPOSTO"].asDecimal();
    if (iss) {
      l.normalRetido = t["NORMALRETIDO"].asString();
      l.valMinIssRetido = t["VALMINISSRETIDO"].asDecimal();
      l.cfgValMinIssRetido = static_cast<int>(t["CFGVALMINISSRETIDO"].asInteger());
    }
    linhas << l;
  }
  return linhas;
}

// The computed values back into the invoice's rows; rows the taxes added
// (earlier IRRF rates no exception took) are appended.
void GravarExcecoes(Dataset& t, const QList<imp::LinhaExcecao>& linhas, const QVariantList& chave) {
  int i = 0;
  for (t.first(); !t.eof() && i < linhas.size(); t.next(), ++i) {
    t.edit();
    t["VALORIMPOSTO"].setValue(linhas[i].valorImposto.toVariant());
    t.post();
  }
  for (; i < linhas.size(); ++i) {
    t.append();
    t["CODIGOESCRIT"].setValue(chave[0]);
    t["SERIENS"].setValue(chave[1]);
    t["NUMERONS"].setValue(chave[2]);
    t["CODIGOEXCECAO"].setValue(linhas[i].codigoExcecao);
    t["CODIGOIMPOSTO"].setValue(linhas[i].codigoImposto);
    t["VARIACAOIMPOSTO"].setValue(linhas[i].variacaoImposto);
    t["VALORSERVICO"].setValue(linhas[i].valorServico.toVariant());
    t["VALORBONIF"].setValue(linhas[i].valorBonif.toVariant());
    t["BASEIMPOSTO"].setValue(linhas[i].baseImposto.toVariant());
    t["VALORIMPOSTO"].setValue(linhas[i].valorImposto.toVariant());
    t["ALIQIMPOSTO"].setValue(linhas[i].aliqImposto.toVariant());
    t.post();
  }
}

QList<imp::Feriado> Feriados(int tabela) {
  QList<imp::Feriado> out;
  if (tabela <= 0 || !TabelaExiste(nDMConexao(), QStringLiteral("FERIADO"))) return out;
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select DATAFERIADO, ANUAL from FERIADO where CODIGOTABFERIADO = ?"), {tabela});
  while (q.next()) out << imp::Feriado{q.value(0).toDate(), q.value(1).toString().trimmed() == QLatin1String("1")};
  return out;
}

}  // namespace

void TZuliDPGerarNotaFiscal::CalcularValoresImpostos() {
  TnFraProgresso& progresso = GetProgresso();
  progresso.IncProgressoTotal();
  progresso.ConfigurarProgressoParcial(cdsServicoNota.recordCount(), QStringLiteral("Calculando valor dos impostos"));

  Dataset& notas = cdsServicoNota;
  const QString ordem = notas.indexFieldNames();
  struct Volta {
    Dataset& d;
    QString o;
    ~Volta() { d.setIndexFieldNames(o); }
  } volta{notas, ordem};
  notas.setIndexFieldNames(QStringLiteral("CODIGOCLIENTE"));

  Dataset* cfg = FFontes.configuracao && !FFontes.configuracao->isEmpty() ? FFontes.configuracao.get() : nullptr;
  const auto c = [cfg](const char* campo) { return cfg ? cfg->field(campo).asDecimal() : Decimal(); };
  imp::Configuracao conf;
  conf.aliqInss = c("ALIQINSS");
  conf.aliqIrrf = c("ALIQIRRF");
  conf.aliqIss = c("ALIQISS");
  conf.aliqPis = c("ALIQPIS");
  conf.aliqCofins = c("ALIQCOFINS");
  conf.aliqCsll = c("ALIQCSLL");
  conf.valorMinimoInss = c("VALORMINIMOINSS");
  conf.valorMinimoImpFederal = c("VALORMINIMOIMPFEDERAL");
  conf.limitePisCofinsCsll = c("LIMITEPISCONFINSCSLL");
  conf.sistemaNfse = FSistemaNFSe;
  if (Dataset* m = FFontes.minimoIssRetido.get(); m && !m->isEmpty()) {
    m->first();
    conf.valorMinIssRetidoSC137 = m->field("VALORMINISSRETIDO").asDecimal();
  }
  const QList<imp::Feriado> feriados = Feriados(cfg ? static_cast<int>(cfg->field("CODIGOTABFERIADO").asInteger()) : 0);
  Dataset& contratos = *FFontes.contratos;
  Dataset& clientes = *FFontes.clientes;

  for (notas.first(); !notas.eof(); notas.next()) {
    progresso.IncProgressoParcial();
    const int cliente = static_cast<int>(notas["CODIGOCLIENTE"].asInteger());
    clientes.FindKey({cliente});
    contratos.FindKey({cliente});
    imp::ContratoVencimento contrato{static_cast<int>(contratos["DIAVCTO"].asInteger()),
                                     static_cast<int>(contratos["VENCIMENTOFIXOVAR"].asInteger()),
                                     static_cast<int>(contratos["VCTOSABDOMFER"].asInteger())};
    const std::optional<QDate> calculado = imp::CalcularVencimento(contrato, FDataBase, FDataVcto, FDesconsidDataVcto != 0);
    if (!calculado) {
      notas.emptyDataSet();
      AdicionarMensagem(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSServicoContratoDiaVctoNF"), true);
    }
    const QDate vencimento = imp::VencimentoFinal(contrato, *calculado, feriados);

    // Earlier invoices of the withholding date are gathered into these two.
    cdsBaseIRRF.emptyDataSet();
    cdsBasePCC.emptyDataSet();

    const QVariantList chave{notas["CODIGOESCRIT"].value(), notas["SERIENS"].value(), notas["NUMERONS"].value()};
    imp::NotaImpostos nota;
    nota.valorBruto = notas["VALORBRUTO"].asDecimal();
    nota.baseInss = notas["BASEINSS"].asDecimal();
    nota.baseIrrf = notas["BASEIRRF"].asDecimal();
    nota.baseIss = notas["BASEISS"].asDecimal();
    nota.baseIssRetido = notas["BASEISSRETIDO"].asDecimal();
    nota.basePis = notas["BASEPIS"].asDecimal();
    nota.baseCofins = notas["BASECOFINS"].asDecimal();
    nota.baseCsll = notas["BASECSLL"].asDecimal();
    nota.clienteEEscritorioEmSC137 = ClienteEEscritorioEmSC137();
    {
      FaixaNota a(cdsTmpExcecaoINSS, chave), b(cdsTmpExcecaoIRRF, chave), d(cdsTmpExcecaoISS, chave);
      nota.excecoesInss = LerExcecoes(cdsTmpExcecaoINSS, false);
      nota.excecoesIrrf = LerExcecoes(cdsTmpExcecaoIRRF, false);
      nota.excecoesIss = LerExcecoes(cdsTmpExcecaoISS, true);
    }
    const imp::ResultadoImpostos r = imp::CalcularImpostosNota(nota, conf);
    {
      FaixaNota a(cdsTmpExcecaoINSS, chave), b(cdsTmpExcecaoIRRF, chave), d(cdsTmpExcecaoISS, chave);
      GravarExcecoes(cdsTmpExcecaoINSS, nota.excecoesInss, chave);
      GravarExcecoes(cdsTmpExcecaoIRRF, nota.excecoesIrrf, chave);
      GravarExcecoes(cdsTmpExcecaoISS, nota.excecoesIss, chave);
    }

    if (vencimento < FDataEmissao)
      AdicionarMensagem(TnTipoMensagem::ntMsgErro, imp::MsgVencimentoMenorEmissao(cliente), true);

    notas.edit();
    notas["BASEISS"].setValue(r.baseIss.toVariant());
    notas["BASEISSRETIDO"].setValue(r.baseIssRetido.toVariant());
    const std::pair<const char*, Decimal> valores[] = {
        {"VALORLIQUIDO", r.valorLiquido}, {"VALORINSS", r.valorInss},       {"VALORIRRF", r.valorIrrf},
        {"VALORPIS", r.valorPis},         {"VALORCOFINS", r.valorCofins},   {"VALORCSLL", r.valorCsll},
        {"VALORISS", r.valorIss},         {"VALORISSRETIDO", r.valorIssRetido}, {"ALIQISSRETIDO", r.aliqIssRetido},
        {"ALIQISS", r.aliqIss},           {"ALIQIRRF", r.aliqIrrf},         {"ALIQINSS", r.aliqInss},
        {"ALIQPIS", r.aliqPis},           {"ALIQCOFINS", r.aliqCofins},     {"ALIQCSLL", r.aliqCsll}};
    for (const auto& [campo, valor] : valores) notas[campo].setValue(valor.toVariant());
    notas["DATAVCTO"].setValue(vencimento);
    notas["CALCULOUIMP"].setValue(1);
    notas.post();
  }
}
