/*
 * Works out when an invoice falls due and which taxes it bears, from values the caller hands in;
 * only the holiday list is read from the database. For the date, CalcularVencimento applies the
 * contract and VencimentoFinal then moves the result off weekends and holidays. For the taxes,
 * CalcularImpostosNota works through INSS, IRRF, ISS and the PIS/COFINS/CSLL calculator, with
 * PassoLiquido keeping the running net and a flag that says whether it has lasted. The calculation
 * also writes into the NotaImpostos it is given: exception lines get their values, and earlier
 * IRRF bases are marked as used.
 */
#include "ZuliImpostosNota.h"
#include "ZuliCalculoPisCofinsCsll.h"

#include <platform/db.h>
#include <platform/nfse_sistema.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>

namespace zuli::impostos {

using platform::Dividir;
using platform::Rounding;
using platform::Nutil::RoundValor;

namespace {

const Decimal Cem = 100;

// Keeps 12 decimals and leaves rounding to the caller, because some callers subtract or add up
// before they round. 1234.56 at 1.5 gives 18.5184 here, not 18.52.
Decimal Percentual(const Decimal& base, const Decimal& aliq) {
  return (base * aliq).divide(Cem, 12, Rounding::HalfAwayFromZero);
}

// A tax is never below zero: a bonus that leaves the base under what earlier
// documents withheld gives nothing back through this one.
Decimal NaoNegativo(const Decimal& v) { return v.sign() < 0 ? Decimal() : v; }

// Compares whole numbers and not characters, so "12" contains neither 1 nor 2, while "1,2" and
// "1;2" contain both. An empty list contains nothing.
bool ContemValor(const QString& lista, int valor) {
  static const QRegularExpression separador(QStringLiteral("[^0-9]+"));
  const QStringList partes = lista.split(separador, Qt::SkipEmptyParts);
  return partes.contains(QString::number(valor));
}

// Steps back one day from the first of the next month, which settles leap years and December
// without a table: for February 2024 it goes to 2024-03-01 and back to 2024-02-29.
QDate UltimoDiaDoMes(int ano, int mes) { return QDate(ano, mes, 1).addMonths(1).addDays(-1); }

}  // namespace

// Whatever ANUAL holds other than "1", null included, makes the holiday count for its own year
// only. A table with no rows gives an empty list, and then only weekends move a date.
QList<Feriado> CarregarFeriados(platform::TnDMConexao& conexao, int codigoTabFeriado) {
  QList<Feriado> feriados;
  QSqlQuery q = conexao.ExecuteQuery(
      QStringLiteral("select DATAFERIADO, ANUAL from FERIADO where CODIGOTABFERIADO = ?"), {codigoTabFeriado});
  while (q.next()) feriados << Feriado{q.value(0).toDate(), q.value(1).toString().trimmed() == QLatin1String("1")};
  return feriados;
}

bool EFeriado(const QDate& data, const QList<Feriado>& feriados) {
  return std::any_of(feriados.begin(), feriados.end(), [&](const Feriado& f) {
    // The year is ignored, so an annual holiday stored as 2001-12-25 matches 2030-12-25 too. One
    // stored on 29 February matches in leap years only.
    if (f.anual) return f.data.month() == data.month() && f.data.day() == data.day();
    return f.data == data;
  });
}

// Qt numbers Saturday 6 and Sunday 7. Both tests are made again after each step, so a Saturday
// followed by a Monday holiday moves on to Tuesday. The result may land in the neighbouring month.
QDate PegarDiaUtil(const QDate& data, const QList<Feriado>& feriados, bool posterga) {
  QDate d = data;
  while (d.dayOfWeek() >= 6 || EFeriado(d, feriados)) d = d.addDays(posterga ? 1 : -1);
  return d;
}

// The order of the cases matters: the codes 98 and 99 are tested before the fixed-day modes, which
// would otherwise cut them down to the month's last day as if they were days.
std::optional<QDate> CalcularVencimento(const ContratoVencimento& c, const QDate& dataBase, const QDate& dataVcto,
                                        bool desconsidDataVcto) {
  // With the flag set the caller's date is the answer as it stands, and the contract is not looked
  // at.
  if (desconsidDataVcto) return dataVcto;
  if (c.diaVcto == 98) return UltimoDiaDoMes(dataBase.year(), dataBase.month());
  if (c.diaVcto == 99) {
    // Goes through the first of the month, so the step to the next month does not depend on the
    // day of the base date.
    const QDate proximo = QDate(dataBase.year(), dataBase.month(), 1).addMonths(1);
    return UltimoDiaDoMes(proximo.year(), proximo.month());
  }
  if (c.vencimentoFixoVar == 1 || c.vencimentoFixoVar == 2) {
    // A fixed day needs a day number; without one there is no due date to give. The counting case
    // at the end does accept 0, which means the base date itself.
    if (c.diaVcto <= 0) return std::nullopt;
    QDate mes = QDate(dataBase.year(), dataBase.month(), 1);
    if (c.vencimentoFixoVar == 2) mes = mes.addMonths(1);
    // A day the month lacks becomes its last one: day 31 in mode 2 with a base date of 2025-01-15
    // gives 2025-02-28.
    return QDate(mes.year(), mes.month(), std::min(c.diaVcto, mes.daysInMonth()));
  }
  // Any other mode counts calendar days from the base date: 15 days from 2025-01-20 is 2025-02-04.
  return dataBase.addDays(c.diaVcto);
}

// 0 keeps the date, 1 postpones it, and any other value brings it forward. Bringing it forward can
// take it before the emission date, a case MsgDataVctoMenorEmissao words separately.
QDate VencimentoFinal(const ContratoVencimento& c, const QDate& vencimento, const QList<Feriado>& feriados) {
  if (c.vctoSabDomFer == 0) return vencimento;
  return PegarDiaUtil(vencimento, feriados, c.vctoSabDomFer == 1);
}

QString MsgVencimentoMenorEmissao(int codigoCliente) {
  return QStringLiteral(
             "Atenção! A Data de Vencimento gerada é menor que a Data de Emissão.\r\n"
             "Verifique a Data Base informada nos parâmetros ou o Número Dia Vecimento,\r\n"
             "em Cadastros\\Clientes\\Contratos, para o cliente ") +
         QString::number(codigoCliente);
}

// Tells the two causes apart by comparing the dates: if they are equal, the date given was itself
// too early; if not, the weekend and holiday rule moved it there.
QString MsgDataVctoMenorEmissao(const QDate& dataVcto, const QDate& vencimento, const QDate& emissao,
                                int codigoCliente) {
  const auto br = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
  const QString motivo = vencimento == dataVcto
                             ? QStringLiteral("A Data Vencimento (pDataVcto) %1 é anterior à Data de Emissão %2.")
                                   .arg(br(dataVcto), br(emissao))
                             : QStringLiteral(
                                   "A Data Vencimento (pDataVcto) %1 cai em sábado, domingo ou feriado e o contrato do "
                                   "cliente %2 a antecipa para %3, antes da Data de Emissão %4.")
                                   .arg(br(dataVcto), QString::number(codigoCliente), br(vencimento), br(emissao));
  return motivo + QStringLiteral(" Informe uma Data Vencimento a partir da emissão.");
}

Decimal ArredondarIss(const Decimal& valor, int casas) {
  if (valor.sign() < 0) return -ArredondarIss(-valor, casas);
  Decimal escala = 1;
  for (int i = 0; i < casas; ++i) escala *= 10;
  const Decimal s = valor * escala;
  const Decimal inteiro = s.round(0, Rounding::TowardZero);
  Decimal resultado = inteiro;
  if (s - inteiro >= Decimal::fromScaled(51, 2)) resultado += 1;
  // The dividend is a whole number by now, so the division is exact at this many places and the
  // rounding mode has no effect.
  return resultado.divide(escala, casas, Rounding::HalfAwayFromZero);
}

void PassoLiquido(Decimal& liquido, Decimal& imposto, bool& liquidoNaoEsgotado) {
  // Nothing withheld never raises the net.
  imposto = NaoNegativo(imposto);
  // A tax equal to the net still fits: the net becomes 0 and the flag stays up. With 70 left, a
  // tax of 80 is cut to 70, the net becomes 0 and the flag goes down.
  if (liquido - imposto >= 0) {
    liquido -= imposto;
  } else {
    imposto = liquido;
    liquido = 0;
    liquidoNaoEsgotado = false;
  }
}

namespace {

// A tax the invoice withholds and the rate it shows.
struct Retencao {
  Decimal valor, aliquota;
};

Retencao Inss(NotaImpostos& nota, const Configuracao& cfg) {
  Retencao t;
  if (nota.excecoesInss.isEmpty()) {
    if (nota.baseInss > 0) t.aliquota = cfg.aliqInss;
    t.valor = NaoNegativo(RoundValor(Percentual(nota.baseInss, cfg.aliqInss), 2));
    // Below the minimum only the value is dropped; the rate set above remains on the invoice.
    if (t.valor < cfg.valorMinimoInss) t.valor = 0;
    return t;
  }
  for (auto& l : nota.excecoesInss) {
    // Each line is rounded before it is added, so the total matches the sum of the lines as shown.
    l.valorImposto = NaoNegativo(RoundValor(Percentual(l.baseImposto, l.aliqImposto), 2));
    t.valor += l.valorImposto;
  }
  // The minimum is held against the total, not each line: with a minimum of 30, lines of 20 and 15
  // are both kept, since together they make 35.
  if (t.valor < cfg.valorMinimoInss) {
    t.valor = 0;
    for (auto& l : nota.excecoesInss) l.valorImposto = 0;
  }
  t.aliquota = Dividir(t.valor * Cem, RoundValor(nota.baseInss, 2));
  return t;
}

// IRRF on the base with the earlier documents' bases, less what they withheld.
Retencao IrrfSemExcecao(const NotaImpostos& nota, const Configuracao& cfg) {
  Retencao t;
  Decimal pb, pv;
  for (const auto& b : nota.baseIrrfAnterior) {
    pb += b.baseIrrf;
    pv += b.valorIrrf;
  }
  if (nota.baseIrrf > 0) t.aliquota = cfg.aliqIrrf;
  // The tax is taken on the whole accumulation and what was already withheld comes off: a base of
  // 1000 with an earlier 500 that bore 7.50, at 1.5, gives 22.50 - 7.50 = 15.00.
  t.valor = NaoNegativo(RoundValor(Percentual(nota.baseIrrf + pb, cfg.aliqIrrf) - pv, 2));
  // The minimum counts only while nothing was withheld before. With a minimum of 10 and a rate of
  // 1.5, a first base of 400 gives 6.00 and is dropped; a second 400 makes it 12.00, which is
  // withheld.
  if (pv <= 0 && t.valor < cfg.valorMinimoImpFederal) t.valor = 0;
  return t;
}

// IRRF by the client's exceptions: each with the earlier bases of its rate;
// the earlier bases of other rates make rows of their own.
Retencao IrrfPorExcecao(NotaImpostos& nota, const Configuracao& cfg) {
  Retencao t;
  // Reorders the caller's own list, and it stays that way after the call.
  std::stable_sort(nota.excecoesIrrf.begin(), nota.excecoesIrrf.end(),
                   [](const LinhaExcecao& a, const LinhaExcecao& b) { return a.codigoExcecao < b.codigoExcecao; });
  Decimal ultimoAnterior;
  for (auto& l : nota.excecoesIrrf) {
    Decimal pb, pv;
    for (auto& b : nota.baseIrrfAnterior) {
      if (b.aliqImposto != l.aliqImposto) continue;
      pb += b.baseIrrf;
      pv += b.valorIrrf;
      // Keeps this base out of the leftover rows built below, which would otherwise tax it again.
      b.utilizado = true;
    }
    l.valorImposto = NaoNegativo(RoundValor(Percentual(l.baseImposto + pb, l.aliqImposto) - pv, 2));
    t.valor += l.valorImposto;
    ultimoAnterior = pv;
  }
  // The pointers lead into baseIrrfAnterior, so that list must not grow or shrink while they are
  // in use; new rows go to excecoesIrrf. A base that arrives already marked as used is left out,
  // so the flags have to be clear on entry.
  QList<BaseIrrfAnterior*> restantes;
  for (auto& b : nota.baseIrrfAnterior)
    if (!b.utilizado) restantes << &b;
  std::stable_sort(restantes.begin(), restantes.end(), [](const BaseIrrfAnterior* a, const BaseIrrfAnterior* b) {
    return a->aliqImposto < b->aliqImposto;
  });
  // Sorting has put equal rates side by side, so each pass takes one run of them: rates 1, 1 and
  // 1.5 make two new rows. The tax code and variation are those of the last base in the run.
  for (int i = 0; i < restantes.size();) {
    LinhaExcecao nova;
    nova.aliqImposto = restantes[i]->aliqImposto;
    Decimal somaBase, somaValor;
    int j = i;
    for (; j < restantes.size() && restantes[j]->aliqImposto == nova.aliqImposto; ++j) {
      somaBase += restantes[j]->baseIrrf;
      somaValor += restantes[j]->valorIrrf;
      nova.codigoImposto = restantes[j]->codigoImposto;
      nova.variacaoImposto = restantes[j]->variacaoImposto;
      restantes[j]->utilizado = true;
    }
    nova.valorImposto = NaoNegativo(RoundValor(Percentual(somaBase, nova.aliqImposto) - somaValor, 2));
    t.valor += nova.valorImposto;
    nota.excecoesIrrf << nova;
    i = j;
  }
  if (ultimoAnterior <= 0 && t.valor < cfg.valorMinimoImpFederal) {
    t.valor = 0;
    // The lines are cleared along with the total so that the two still agree.
    for (auto& l : nota.excecoesIrrf) l.valorImposto = 0;
  }
  // This is an effective rate over this invoice's base alone, so tax on earlier bases raises it:
  // 22.50 on a base of 1000 shows 2.25 even where the nominal rate is 1.5.
  t.aliquota = Dividir(t.valor * Cem, RoundValor(nota.baseIrrf, 2));
  return t;
}

// The ISS, normal and withheld; only the withheld comes off the net.
struct Iss {
  Retencao normal, retido;
};

// The office's rate; where client and office are both in SC 137 it is
// withheld, unless below the town's minimum, when it is normal.
Iss IssSemExcecao(const NotaImpostos& nota, const Configuracao& cfg, bool issDoSistema, ResultadoImpostos& r,
                  Decimal& liquido, bool& naoEsgotado) {
  Iss t;
  if (!nota.clienteEEscritorioEmSC137) {
    t.normal.valor = NaoNegativo(Percentual(r.baseIss, cfg.aliqIss));
    // Where the NFS-e system has its own ISS rounding, the value stays unrounded until the end of
    // CalcularImpostosNota; rounding here first could change the cent ArredondarIss arrives at.
    if (!issDoSistema) t.normal.valor = RoundValor(t.normal.valor, 2);
    if (r.baseIss > 0) t.normal.aliquota = cfg.aliqIss;
    return t;
  }
  t.retido.valor = NaoNegativo(RoundValor(Percentual(r.baseIssRetido, cfg.aliqIss), 2));
  if (t.retido.valor < cfg.valorMinIssRetidoSC137) {
    // The base moves together with the value, so the result shows both as normal ISS. The withheld
    // value is then 0, and PassoLiquido takes nothing off the net.
    r.baseIss = r.baseIssRetido;
    r.baseIssRetido = 0;
    t.normal.valor = t.retido.valor;
    t.retido.valor = 0;
  }
  PassoLiquido(liquido, t.retido.valor, naoEsgotado);
  // Read after the possible move above, so the rate appears beside whichever base is left.
  if (r.baseIssRetido > 0) t.retido.aliquota = cfg.aliqIss;
  if (r.baseIss > 0) t.normal.aliquota = cfg.aliqIss;
  return t;
}

// The client's ISS exceptions, each normal, withheld or both.
Iss IssPorExcecao(NotaImpostos& nota, const Configuracao& cfg, bool issDoSistema, const ResultadoImpostos& r,
                  Decimal& liquido, bool& naoEsgotado) {
  Iss t;
  Decimal somaIss, somaRetido;
  bool temNormal = false, temRetido = false;
  for (auto& l : nota.excecoesIss) {
    Decimal v = Percentual(l.baseImposto, l.aliqImposto);
    Decimal valor = issDoSistema ? v : RoundValor(v, 2);
    // Under the line's minimum, setting 1 recalculates at the office's rate and any other setting
    // drops the value. With base 100, rate 2 and minimum 5, an office rate of 5 gives 5.00 instead
    // of 2.00.
    if (valor < l.valMinIssRetido) {
      if (l.cfgValMinIssRetido == 1) {
        v = Percentual(l.baseImposto, cfg.aliqIss);
        valor = RoundValor(v, 2);
      } else {
        valor = 0;
      }
    }
    valor = NaoNegativo(valor);
    l.valorImposto = valor;
    // The two kinds are tested separately, so a line listing both adds its full value to the
    // normal and to the withheld ISS.
    if (ContemValor(l.normalRetido, 1)) {
      t.normal.valor += valor;
      somaIss += v;
      temNormal = true;
    }
    if (ContemValor(l.normalRetido, 2)) {
      t.retido.valor += valor;
      somaRetido += v;
      temRetido = true;
    }
  }
  // The rate comes from the unrounded sums, so cents do not distort it: 1000 at 2 and 1000 at 3
  // make 50 over 2000, or 2.5. It is set before PassoLiquido, so a withheld value cut to the net
  // does not lower it.
  if (temNormal) t.normal.aliquota = Dividir(somaIss * Cem, RoundValor(r.baseIss, 2));
  if (temRetido) t.retido.aliquota = Dividir(somaRetido * Cem, RoundValor(r.baseIssRetido, 2));
  PassoLiquido(liquido, t.retido.valor, naoEsgotado);
  return t;
}

using Calculo = ::TZuliCalculoPisCofinsCsll;

// PIS, COFINS and CSLL by the calculator, over the earlier documents' bases.
void CalcularPcc(Calculo& calc, const NotaImpostos& nota, const Configuracao& cfg) {
  const BasesPccAnteriores& a = nota.pccAnterior;
  const auto entrada = [&](Calculo::Imposto i, const Decimal& base, const Decimal& baseAnterior,
                           const Decimal& valorAnterior, const Decimal& aliq) {
    Calculo::Entrada& x = calc[i];
    // Decided by this invoice's base alone: a tax with only an earlier base is not applied.
    x.aplica = base > 0;
    if (x.aplica) x.aliquota = aliq;
    x.jaRetido = valorAnterior;
    // Nothing withheld before: the earlier base joins this one. Otherwise the calculator takes it apart
    // so that only what was withheld on it is subtracted.
    if (valorAnterior.isZero())
      x.base = RoundValor(base + baseAnterior, 2);
    else {
      x.base = base;
      x.baseAnterior = baseAnterior;
    }
  };
  entrada(Calculo::Pis, nota.basePis, a.basePis, a.valorPis, cfg.aliqPis);
  entrada(Calculo::Cofins, nota.baseCofins, a.baseCofins, a.valorCofins, cfg.aliqCofins);
  entrada(Calculo::Csll, nota.baseCsll, a.baseCsll, a.valorCsll, cfg.aliqCsll);
  // The configured limit is handed over only while none of the three taxes was withheld before;
  // one earlier amount in any of them leaves the calculator's own Limite as it was.
  if (a.valorPis.isZero() && a.valorCofins.isZero() && a.valorCsll.isZero()) calc.Limite = cfg.limitePisCofinsCsll;
  calc.CalcularImpostosRetidos();
}

}  // namespace

// Each tax in turn comes off the net while the net lasts: INSS, IRRF, the
// withheld ISS, PIS, COFINS, CSLL.
ResultadoImpostos CalcularImpostosNota(NotaImpostos& nota, const Configuracao& cfg) {
  ResultadoImpostos r;
  // The ISS bases are copied into the result because IssSemExcecao may move one into the other,
  // and the invoice's own figures are to stay as given.
  r.baseIss = nota.baseIss;
  r.baseIssRetido = nota.baseIssRetido;
  const bool issDoSistema = platform::CapacidadesNFSe(cfg.sistemaNfse).arredondaIssDoSistema();
  Decimal liquido = nota.valorBruto;
  bool naoEsgotado = true;

  Retencao inss = Inss(nota, cfg);
  PassoLiquido(liquido, inss.valor, naoEsgotado);
  Retencao irrf;
  // If INSS has used up the net, IRRF stays at zero and neither its exception lines nor the
  // earlier bases are touched.
  if (naoEsgotado) {
    irrf = nota.excecoesIrrf.isEmpty() ? IrrfSemExcecao(nota, cfg) : IrrfPorExcecao(nota, cfg);
    PassoLiquido(liquido, irrf.valor, naoEsgotado);
  }
  Iss iss;
  if (naoEsgotado)
    iss = nota.excecoesIss.isEmpty() ? IssSemExcecao(nota, cfg, issDoSistema, r, liquido, naoEsgotado)
                                     : IssPorExcecao(nota, cfg, issDoSistema, r, liquido, naoEsgotado);

  Calculo calc;
  CalcularPcc(calc, nota, cfg);
  // PassoLiquido lowers its tax argument in place, so the calculator's results are first copied
  // into variables it can change.
  struct {
    Decimal valorPis, valorCofins, valorCsll;
  } pcc{calc.ValorRetidoPis(), calc.ValorRetidoCofins(), calc.ValorRetidoCsll()};
  if (naoEsgotado) {
    PassoLiquido(liquido, pcc.valorPis, naoEsgotado);
    if (naoEsgotado) PassoLiquido(liquido, pcc.valorCofins, naoEsgotado);
    if (naoEsgotado) PassoLiquido(liquido, pcc.valorCsll, naoEsgotado);
  }

  // Both ISS values go through the same choice of rounding; the other taxes use RoundValor
  // whatever the system.
  auto issFinal = [&](const Decimal& v) { return issDoSistema ? ArredondarIss(v, 2) : RoundValor(v, 2); };
  r.valorLiquido = RoundValor(liquido, 2);
  r.valorInss = RoundValor(inss.valor, 2);
  r.valorIrrf = RoundValor(irrf.valor, 2);
  r.valorIss = issFinal(iss.normal.valor);
  r.valorIssRetido = issFinal(iss.retido.valor);
  r.valorPis = RoundValor(pcc.valorPis, 2);
  r.valorCofins = RoundValor(pcc.valorCofins, 2);
  r.valorCsll = RoundValor(pcc.valorCsll, 2);
  // ISS rates keep four decimals and the federal ones two, so an effective ISS rate such as 2.0125
  // is not cut short.
  r.aliqIss = RoundValor(iss.normal.aliquota, 4);
  r.aliqIssRetido = RoundValor(iss.retido.aliquota, 4);
  r.aliqIrrf = RoundValor(irrf.aliquota, 2);
  r.aliqInss = RoundValor(inss.aliquota, 2);
  // Taken from the calculator's entries and not from cfg, because a rate is entered there only for
  // a tax that has a base on this invoice.
  r.aliqPis = RoundValor(calc[Calculo::Pis].aliquota, 2);
  r.aliqCofins = RoundValor(calc[Calculo::Cofins].aliquota, 2);
  r.aliqCsll = RoundValor(calc[Calculo::Csll].aliquota, 2);
  return r;
}

}  // namespace zuli::impostos
