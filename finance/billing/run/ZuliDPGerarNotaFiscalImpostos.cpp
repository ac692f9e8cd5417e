// Tax values and due dates: INSS, IRRF, ISS, then PIS, COFINS and CSLL, each
// under its minimum rule, the withheld ones taken off the gross value.
#include "ZuliDPGerarNotaFiscal.h"
#include "ZuliGerarNotaFiscalUtil.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/impostos.h>
#include <platform/messages.h>

using namespace platform;
using namespace ZuliGerarNotaFiscal;
using platform::Nutil::RoundValor;

namespace {

bool Um(const Field& f) { return f.asString().trimmed() == QLatin1String("1"); }

// Rows of one invoice in an exception dataset, for the life of the object.
class FaixaNota {
public:
  FaixaNota(Dataset& d, const QVariantList& chave) : FDataset(d) { d.SetRange(chave, chave); }
  ~FaixaNota() { FDataset.CancelRange(); }

private:
  Dataset& FDataset;
};

}  // namespace

void TZuliDPGerarNotaFiscal::CalcularValoresImpostos() {
  TnFraProgresso& progresso = GetProgresso();
  progresso.IncProgressoTotal();
  const QVariant opcoes = nDMSQLDataSet().PegarValorCampo("OPCAOSISTEMA", "VENCIMENTOIRRF, VENCIMENTOPISCOFINSCSLL", {});
  const QVariantList op = opcoes.toList();
  const int vencimentoIrrf = op.value(0).isNull() ? 1 : op.value(0).toInt();
  Q_UNUSED(vencimentoIrrf);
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
  const auto ci = [cfg](const char* campo) { return cfg ? static_cast<int>(cfg->field(campo).asInteger()) : 0; };
  const Decimal aliqInss = c("ALIQINSS"), aliqIrrf = c("ALIQIRRF"), aliqIss = c("ALIQISS"), aliqPis = c("ALIQPIS"),
                aliqCofins = c("ALIQCOFINS"), aliqCsll = c("ALIQCSLL"), minimoInss = c("VALORMINIMOINSS"),
                minimoFederal = c("VALORMINIMOIMPFEDERAL"), limitePcc = c("LIMITEPISCONFINSCSLL");
  Dataset* minimo = FFontes.minimoIssRetido.get();
  const Decimal minimoIssRetido =
      minimo && !minimo->isEmpty() ? (minimo->first(), minimo->field("VALORMINISSRETIDO").asDecimal()) : Decimal();
  const bool sistema41 = FSistemaNFSe == 41;
  const auto iss = [sistema41](const Decimal& v) { return sistema41 ? v : RoundValor(v, 2); };
  Dataset& contratos = *FFontes.contratos;
  Dataset& clientes = *FFontes.clientes;
  TZuliCalculoPisCofinsCsll pcc;

  for (notas.first(); !notas.eof(); notas.next()) {
    progresso.IncProgressoParcial();
    const int cliente = static_cast<int>(notas["CODIGOCLIENTE"].asInteger());
    clientes.FindKey({cliente});
    contratos.FindKey({cliente});
    bool semDia = false;
    QDate vencimento = CalcularVencimento(FDataVcto, FDesconsidDataVcto != 0,
                                          static_cast<int>(contratos["DIAVCTO"].asInteger()),
                                          static_cast<int>(contratos["VENCIMENTOFIXOVAR"].asInteger()), FDataBase,
                                          &semDia);
    if (semDia) {
      notas.emptyDataSet();
      AdicionarMensagem(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSServicoContratoDiaVctoNF"), true);
    }
    const int sabDomFer = static_cast<int>(contratos["VCTOSABDOMFER"].asInteger());
    if (sabDomFer != 0) vencimento = PegarDiaUtil(vencimento, ci("CODIGOTABFERIADO"), sabDomFer == 1, 1);

    // Earlier invoices of the withholding date are gathered into these two.
    cdsBaseIRRF.emptyDataSet();
    cdsBasePCC.emptyDataSet();

    const QVariantList chave{notas["CODIGOESCRIT"].value(), notas["SERIENS"].value(), notas["NUMERONS"].value()};
    Decimal liquido = notas["VALORBRUTO"].asDecimal();
    bool esgotado = false;
    Decimal inss, irrf, valorIss, issRetido, aliqInssEf, aliqIrrfEf, aliqIssEf, aliqIssRetEf;

    // INSS
    {
      FaixaNota faixa(cdsTmpExcecaoINSS, chave);
      Dataset& t = cdsTmpExcecaoINSS;
      const Decimal base = notas["BASEINSS"].asDecimal();
      if (!t.isEmpty()) {
        for (t.first(); !t.eof(); t.next()) {
          const Decimal v = RoundValor(Percentual(t["BASEIMPOSTO"].asDecimal(), t["ALIQIMPOSTO"].asDecimal()), 2);
          t.edit();
          t["VALORIMPOSTO"].setValue(v.toVariant());
          t.post();
          inss += v;
        }
        if (inss < minimoInss) {
          inss = Decimal();
          for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t["VALORIMPOSTO"].setValue(Decimal().toVariant());
            t.post();
          }
        }
        aliqInssEf = Dividir(inss * Decimal(100), RoundValor(base, 2));
      } else {
        if (base > Decimal()) aliqInssEf = aliqInss;
        inss = RoundValor(Percentual(base, aliqInss), 2);
        if (inss < minimoInss) inss = Decimal();
      }
      inss = PassoLiquido(liquido, inss, esgotado);
    }

    // IRRF
    if (!esgotado) {
      FaixaNota faixa(cdsTmpExcecaoIRRF, chave);
      Dataset& t = cdsTmpExcecaoIRRF;
      const Decimal base = notas["BASEIRRF"].asDecimal();
      Decimal pb, pv;
      for (cdsBaseIRRF.first(); !cdsBaseIRRF.eof(); cdsBaseIRRF.next()) {
        pb += cdsBaseIRRF["BaseIRRF"].asDecimal();
        pv += cdsBaseIRRF["ValorIRRF"].asDecimal();
      }
      if (t.isEmpty()) {
        if (base > Decimal()) aliqIrrfEf = aliqIrrf;
        irrf = RoundValor(Percentual(base + pb, aliqIrrf) - pv, 2);
        if (pv <= Decimal() && irrf < minimoFederal) irrf = Decimal();
      } else {
        for (t.first(); !t.eof(); t.next()) {
          const Decimal v = RoundValor(Percentual(t["BASEIMPOSTO"].asDecimal(), t["ALIQIMPOSTO"].asDecimal()), 2);
          t.edit();
          t["VALORIMPOSTO"].setValue(v.toVariant());
          t.post();
          irrf += v;
        }
        if (irrf < minimoFederal) {
          irrf = Decimal();
          for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t["VALORIMPOSTO"].setValue(Decimal().toVariant());
            t.post();
          }
        }
        aliqIrrfEf = Dividir(irrf * Decimal(100), RoundValor(base, 2));
      }
      irrf = PassoLiquido(liquido, irrf, esgotado);
    }

    // ISS
    if (!esgotado) {
      FaixaNota faixa(cdsTmpExcecaoISS, chave);
      Dataset& t = cdsTmpExcecaoISS;
      if (t.isEmpty()) {
        if (!ClienteEEscritorioEmSC137()) {
          const Decimal base = notas["BASEISS"].asDecimal();
          valorIss = iss(Percentual(base, aliqIss));
          if (base > Decimal()) aliqIssEf = aliqIss;
        } else {
          issRetido = RoundValor(Percentual(notas["BASEISSRETIDO"].asDecimal(), aliqIss), 2);
          if (issRetido < minimoIssRetido) {
            // Below the municipality's minimum the ISS is not withheld.
            notas.edit();
            notas["BASEISS"].setValue(notas["BASEISSRETIDO"].value());
            notas["BASEISSRETIDO"].setValue(Decimal().toVariant());
            notas.post();
            valorIss = issRetido;
            issRetido = Decimal();
          }
          issRetido = PassoLiquido(liquido, issRetido, esgotado);
          if (notas["BASEISSRETIDO"].asDecimal() > Decimal()) aliqIssRetEf = aliqIss;
          if (notas["BASEISS"].asDecimal() > Decimal()) aliqIssEf = aliqIss;
        }
      } else {
        Decimal somaNormal, somaRetido;
        bool temNormal = false, temRetido = false;
        for (t.first(); !t.eof(); t.next()) {
          const Decimal base = t["BASEIMPOSTO"].asDecimal();
          Decimal v = Percentual(base, t["ALIQIMPOSTO"].asDecimal());
          Decimal r = iss(v);
          if (r < t["VALMINISSRETIDO"].asDecimal()) {
            if (t["CFGVALMINISSRETIDO"].asInteger() == 1) {
              v = Percentual(base, aliqIss);
              r = RoundValor(v, 2);
            } else {
              r = Decimal();
            }
          }
          t.edit();
          t["VALORIMPOSTO"].setValue(r.toVariant());
          t.post();
          const QString nr = t["NORMALRETIDO"].asString();
          if (nr.contains(QLatin1Char('1'))) {
            valorIss += r;
            somaNormal += v;
            temNormal = true;
          }
          if (nr.contains(QLatin1Char('2'))) {
            issRetido += r;
            somaRetido += v;
            temRetido = true;
          }
        }
        if (temNormal) aliqIssEf = Dividir(somaNormal * Decimal(100), RoundValor(notas["BASEISS"].asDecimal(), 2));
        if (temRetido)
          aliqIssRetEf = Dividir(somaRetido * Decimal(100), RoundValor(notas["BASEISSRETIDO"].asDecimal(), 2));
        issRetido = PassoLiquido(liquido, issRetido, esgotado);
      }
    }

    // PIS, COFINS, CSLL
    Decimal pbPis, pbCofins, pbCsll, pvPis, pvCofins, pvCsll;
    for (cdsBasePCC.first(); !cdsBasePCC.eof(); cdsBasePCC.next()) {
      pbPis += cdsBasePCC["BasePIS"].asDecimal();
      pbCofins += cdsBasePCC["BaseCOFINS"].asDecimal();
      pbCsll += cdsBasePCC["BaseCSLL"].asDecimal();
      pvPis += cdsBasePCC["ValorPIS"].asDecimal();
      pvCofins += cdsBasePCC["ValorCOFINS"].asDecimal();
      pvCsll += cdsBasePCC["ValorCSLL"].asDecimal();
    }
    using P = TZuliCalculoPisCofinsCsll;
    const struct {
      P::Imposto imposto;
      const char* base;
      Decimal aliquota, baseAnterior, valorAnterior;
    } pccs[] = {{P::Pis, "BASEPIS", aliqPis, pbPis, pvPis},
                {P::Cofins, "BASECOFINS", aliqCofins, pbCofins, pvCofins},
                {P::Csll, "BASECSLL", aliqCsll, pbCsll, pvCsll}};
    for (const auto& p : pccs) {
      const Decimal base = notas[p.base].asDecimal();
      const bool calcula = base > Decimal();
      pcc.SetCalcula(p.imposto, calcula);
      pcc.SetBase(p.imposto, p.valorAnterior.isZero() ? RoundValor(base + p.baseAnterior, 2) : base);
      pcc.SetAliquota(p.imposto, calcula ? p.aliquota : Decimal());
      pcc.SetRetidoAnterior(p.imposto, p.valorAnterior);
    }
    pcc.SetCodigoImposto(ci("CODIGOIMPOSTOPISCOFINSCSLL"));
    pcc.SetVariacaoImposto(ci("VARIACAOIMPOSTOPISCOFINSCSLL"));
    pcc.SetLimite(pvPis.isZero() && pvCofins.isZero() && pvCsll.isZero() ? limitePcc : Decimal());
    pcc.CalcularImpostosRetidos();
    Decimal pis = pcc.Retido(P::Pis), cofins = pcc.Retido(P::Cofins), csll = pcc.Retido(P::Csll);
    if (!esgotado) {
      pis = PassoLiquido(liquido, pis, esgotado);
      if (!esgotado) cofins = PassoLiquido(liquido, cofins, esgotado);
      if (!esgotado) csll = PassoLiquido(liquido, csll, esgotado);
    }

    if (vencimento < FDataEmissao)
      AdicionarMensagem(TnTipoMensagem::ntMsgErro,
                        QStringLiteral("Atenção! A Data de Vencimento gerada é menor que a Data de Emissão.\r\n"
                                       "Verifique a Data Base informada nos parâmetros ou o Número Dia Vecimento,\r\n"
                                       "em Cadastros\\Clientes\\Contratos, para o cliente %1")
                            .arg(cliente),
                        true);

    const auto arredondarIss = [sistema41](const Decimal& v) { return sistema41 ? ArredondarIss(v, 2) : RoundValor(v, 2); };
    notas.edit();
    notas["VALORLIQUIDO"].setValue(RoundValor(liquido, 2).toVariant());
    notas["VALORINSS"].setValue(RoundValor(inss, 2).toVariant());
    notas["VALORIRRF"].setValue(RoundValor(irrf, 2).toVariant());
    notas["VALORPIS"].setValue(RoundValor(pis, 2).toVariant());
    notas["VALORCOFINS"].setValue(RoundValor(cofins, 2).toVariant());
    notas["VALORCSLL"].setValue(RoundValor(csll, 2).toVariant());
    notas["VALORISS"].setValue(arredondarIss(valorIss).toVariant());
    notas["VALORISSRETIDO"].setValue(arredondarIss(issRetido).toVariant());
    notas["ALIQISSRETIDO"].setValue(RoundValor(aliqIssRetEf, 4).toVariant());
    notas["ALIQISS"].setValue(RoundValor(aliqIssEf, 4).toVariant());
    notas["ALIQIRRF"].setValue(RoundValor(aliqIrrfEf, 2).toVariant());
    notas["ALIQINSS"].setValue(RoundValor(aliqInssEf, 2).toVariant());
    notas["ALIQPIS"].setValue(RoundValor(pcc.Aliquota(P::Pis), 2).toVariant());
    notas["ALIQCOFINS"].setValue(RoundValor(pcc.Aliquota(P::Cofins), 2).toVariant());
    notas["ALIQCSLL"].setValue(RoundValor(pcc.Aliquota(P::Csll), 2).toVariant());
    notas["DATAVCTO"].setValue(vencimento);
    notas["CALCULOUIMP"].setValue(1);
    notas.post();
  }
}
