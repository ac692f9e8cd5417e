/*
 * Creates the missing tax rows of a period's invoices. Executar first reads the invoices, the ISS
 * taxes, the office configurations and the keys of invoices already taxed, all into memory. Inside
 * one transaction it then settles which ISS code to use, fills it into the offices that lack one,
 * and writes each remaining invoice's taxes. The configuration map ties these steps together:
 * configurarISS changes it as well as the table, and gravarImpostos reads only the map, so that
 * order has to stay. Cancelling or failing rolls everything back.
 */
#include "ZuliDPGerarImpostoNFImportadas.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/parametros_periodo.h>

#include <QSet>
#include <QSqlQuery>
#include <map>
#include <optional>
#include <tuple>

using namespace platform;

namespace {

// A tax as an office has it configured. A null code means it is not configured, even if a rate is
// present; gravarImpostos then writes nothing for it.
struct Imposto {
  QVariant codigo;
  QVariant variacao;
  Decimal aliquota;
  bool tem() const { return !codigo.isNull(); }
};

// An office's tax configuration, by TIPOIMPOSTO's names.
struct Configuracao {
  Imposto iss, irrf, inss, pis, cofins, csll, pisCofinsCsll;
};

// One SERVICONOTA row. The series is kept as read, because it is written back unchanged into the
// tax rows; only chaveNota trims it.
struct Nota {
  int escrit = 0;
  QString serie;
  int numero = 0;
  Decimal bruto, servico, bonif;
  Decimal baseIrrf, baseCsll, basePis, baseCofins, baseIss, baseInss, baseIssRetido;
  Decimal valorIrrf, valorCsll, valorPis, valorCofins, valorIss, valorIssRetido, valorInss;
};

// A null column counts as zero, so the later "greater than zero" tests need no null check.
Decimal dec(const QVariant& v) { return v.isNull() ? Decimal() : Decimal::fromVariant(v); }

// Builds a key such as "12|A|345". Both the invoices and the existing tax rows go through it, and
// trimming keeps padding in the series from making equal keys differ.
QString chaveNota(const QVariant& escrit, const QVariant& serie, const QVariant& numero) {
  return QStringLiteral("%1|%2|%3").arg(escrit.toInt()).arg(serie.toString().trimmed()).arg(numero.toInt());
}

// The chosen offices as bound ranges; every office when none is chosen.
QString filtroEscritorios(const TnpqParamItem& item, QVariantList& binds) {
  // Ranges 1 to 3 and 7 to 7 give two "between" terms joined by "or", with binds 1, 3, 7, 7. The
  // parentheses matter because lerNotas adds an "and" after the filter; "0 = 0" keeps the where
  // clause valid when no office is chosen.
  QStringList partes;
  for (const auto& [de, ate] : item.intervalos()) {
    partes << QStringLiteral("CODIGOESCRIT between ? and ?");
    binds << de << ate;
  }
  return partes.isEmpty() ? QStringLiteral("0 = 0") : QStringLiteral("(%1)").arg(partes.join(QStringLiteral(" or ")));
}

// Held as text because the column's value is compared after toString() and trimming, whether it
// arrives as a number or padded text.
const QString kPeriodoApuracaoISS = QStringLiteral("5");

// The period's invoices of the chosen offices, with their bases and taxes.
std::vector<Nota> lerNotas(TnDMConexao& con, const QString& filtro, const QVariantList& binds, const QDate& inicio,
                           const QDate& fim) {
  std::vector<Nota> notas;
  // The filter stands first in the where clause, so its binds must come before the two dates.
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select CODIGOESCRIT, SERIENS, NUMERONS, VALORBRUTO, VALORSERVICO, VALORBONIF, BASEIRRF, "
                     "BASECSLL, BASEPIS, BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, "
                     "VALORPIS, VALORCOFINS, VALORISS, VALORISSRETIDO, VALORINSS from SERVICONOTA where %1 and "
                     "DATAEMISSAONS between ? and ? order by CODIGOESCRIT, SERIENS, NUMERONS")
          .arg(filtro),
      binds + QVariantList{inicio, fim});
  while (q.next()) {
    Nota n;
    n.escrit = q.value(0).toInt();
    n.serie = q.value(1).toString();
    n.numero = q.value(2).toInt();
    // This list must follow the select's column order from index 3 on: its 17 entries take columns
    // 3 to 19. A column added or moved in one place has to be changed in the other.
    Decimal* campos[] = {&n.bruto,      &n.servico,     &n.bonif,    &n.baseIrrf,       &n.baseCsll,  &n.basePis,
                         &n.baseCofins, &n.baseIss,     &n.baseInss, &n.baseIssRetido,  &n.valorIrrf, &n.valorCsll,
                         &n.valorPis,   &n.valorCofins, &n.valorIss, &n.valorIssRetido, &n.valorInss};
    for (int i = 0; i < int(std::size(campos)); ++i) *campos[i] = dec(q.value(3 + i));
    notas.push_back(std::move(n));
  }
  return notas;
}

// The chosen offices' tax configuration, by office.
std::map<int, Configuracao> lerConfiguracoes(TnDMConexao& con, const QString& filtro, const QVariantList& binds) {
  std::map<int, Configuracao> configuracoes;
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select CODIGOESCRIT, ALIQIRRF, CODIGOIMPOSTOIRRF, VARIACAOIMPOSTOIRRF, ALIQCSLL, "
                     "CODIGOIMPOSTOCSLL, VARIACAOIMPOSTOCSLL, ALIQPIS, CODIGOIMPOSTOPIS, VARIACAOIMPOSTOPIS, "
                     "ALIQCOFINS, CODIGOIMPOSTOCOFINS, VARIACAOIMPOSTOCOFINS, ALIQINSS, CODIGOIMPOSTOINSS, "
                     "VARIACAOIMPOSTOINSS, ALIQISS, CODIGOIMPOSTOISS, VARIACAOIMPOSTOISS, "
                     "CODIGOIMPOSTOPISCOFINSCSLL, VARIACAOIMPOSTOPISCOFINSCSLL from CFGESCRITORIO where %1 order by "
                     "CODIGOESCRIT")
          .arg(filtro),
      binds);
  while (q.next()) {
    // Takes column positions from the select above. A tax's variation is read from the column
    // right after its code; a negative rate position means there is no rate column and gives zero.
    const auto imposto = [&q](int aliq, int codigo) {
      return Imposto{q.value(codigo), q.value(codigo + 1), dec(aliq >= 0 ? q.value(aliq) : QVariant())};
    };
    Configuracao c{.iss = imposto(16, 17),
                   .irrf = imposto(1, 2),
                   .inss = imposto(13, 14),
                   .pis = imposto(7, 8),
                   .cofins = imposto(10, 11),
                   .csll = imposto(4, 5),
                   .pisCofinsCsll = imposto(-1, 19)};
    // The combined tax has no rate of its own, so it gets the sum: 0.65, 3 and 1 make 4.65.
    c.pisCofinsCsll.aliquota = c.pis.aliquota + c.cofins.aliquota + c.csll.aliquota;
    configuracoes[q.value(0).toInt()] = c;
  }
  return configuracoes;
}

// The invoices that have their taxes already.
QSet<QString> lerNotasComImpostos(TnDMConexao& con, const QString& filtro, const QVariantList& binds) {
  // Not limited to the period, only to the offices. A single tax row is enough to put the invoice
  // in the set, and Executar then skips it whole.
  QSet<QString> comImpostos;
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select distinct CODIGOESCRIT, SERIENS, NUMERONS from SERVICONOTAIMPOSTO where %1").arg(filtro),
      binds);
  while (q.next()) comImpostos.insert(chaveNota(q.value(0), q.value(1), q.value(2)));
  return comImpostos;
}

// The ISS group's taxes in the table's order: code, variation, period.
using ImpostoISS = std::tuple<QVariant, QVariant, QVariant>;
// The order matters: impostoISS takes the first entry as its fallback and the last match as its
// choice.
std::vector<ImpostoISS> lerImpostosISS(TnDMConexao& con) {
  std::vector<ImpostoISS> impostos;
  QSqlQuery q = con.ExecuteQuery(QStringLiteral(
      "select CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAO from IMPOSTO where CODIGOGRUPOIMPOSTO = '3.01' "
      "order by CODIGOIMPOSTO, VARIACAOIMPOSTO"));
  while (q.next()) impostos.emplace_back(q.value(0), q.value(1), q.value(2));
  return impostos;
}

// The ISS tax's code and variation: a new one from 9986 down when the group
// has none, else the last of period 5, else the first.
std::pair<QVariant, QVariant> impostoISS(TnDMConexao& con, const std::vector<ImpostoISS>& impostos) {
  // With codes 100 (period 1), 200 (period 5) and 300 (period 5) the result is 300; were none of
  // period 5, it would be 100. Nothing is inserted on this path.
  if (!impostos.empty()) {
    std::pair<QVariant, QVariant> escolhido{std::get<0>(impostos.front()), std::get<1>(impostos.front())};
    for (const auto& [codigo, variacao, periodo] : impostos)
      if (!codigo.isNull() && periodo.toString().trimmed() == kPeriodoApuracaoISS) escolhido = {codigo, variacao};
    return escolhido;
  }
  // Looks for a free code in the whole IMPOSTO table, not just the ISS group: with 9986 and 9985
  // taken, it settles on 9984.
  qint64 codigo = 9986;
  while (codigo > 0 &&
         con.PrimeiraLinha(QStringLiteral("select CODIGOIMPOSTO from IMPOSTO where CODIGOIMPOSTO = ?"), {codigo}))
    --codigo;
  // Thrown inside Executar's transaction, so the run is rolled back and this message shown.
  if (codigo <= 0) throw Error(QStringLiteral("Não há código livre para o imposto ISS."));
  // The row carries group 3.01 and period 5, so the next run finds it through lerImpostosISS
  // instead of creating another.
  con.ExecuteDirect(
      QStringLiteral("insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAO, CODIGOGRUPOIMPOSTO, "
                     "DESCRIMPOSTO, CODIGOMOEDA, VCTOSABDOMFER, CODIGOIMPOSTODCTF, VARIACAOIMPOSTODCTF, "
                     "PERIODOAPURACAODCTF) values (?, 0, 5, '3.01', 'ISS', null, 0, null, null, 5)"),
      {codigo});
  return {codigo, 0};
}

// Only the chosen offices are configured, and this run uses the code for
// their invoices at once: a later run would skip them for good.
void configurarISS(TnDMConexao& con, std::map<int, Configuracao>& configuracoes,
                   const std::pair<QVariant, QVariant>& iss) {
  for (auto& [escrit, c] : configuracoes) {
    // Only an office with an ISS rate above zero and neither code nor variation is filled in; a
    // partly configured one stays as it is.
    if (!(Decimal() < c.iss.aliquota) || !c.iss.codigo.isNull() || !c.iss.variacao.isNull()) continue;
    // The where clause repeats the conditions, so an office configured since it was read is not
    // overwritten.
    con.ExecuteDirect(QStringLiteral("update CFGESCRITORIO set CODIGOIMPOSTOISS = ?, VARIACAOIMPOSTOISS = ? where "
                                     "CODIGOESCRIT = ? and ALIQISS > 0 and CODIGOIMPOSTOISS is null and "
                                     "VARIACAOIMPOSTOISS is null"),
                      {iss.first, iss.second, escrit});
    // gravarImpostos reads this map, not the table, and passes over a tax without a code.
    c.iss.codigo = iss.first;
    c.iss.variacao = iss.second;
  }
}

// One invoice's taxes, in their TIPOIMPOSTO order.
void gravarImpostos(TnDMConexao& con, const Nota& n, const Configuracao& c) {
  // Advances only after an insert, so the numbers have no gaps: if both ISS rows are skipped, IRRF
  // gets 1.
  int sequencia = 1;
  const auto inserir = [&](int tipo, const Imposto& imposto, const Decimal& base, const Decimal& valor) {
    if (!imposto.tem()) return;
    // A row needs either a base and a rate above zero, or a tax value above zero. Base 1000 at 2
    // with value 0 is written, and so is base 0 with value 15; base 1000 at rate 0 with value 0 is
    // not. The stored value is the invoice's, never recalculated.
    const bool comBase = Decimal() < base && Decimal() < imposto.aliquota;
    if (!comBase && !(Decimal() < valor)) return;
    con.ExecuteDirect(
        QStringLiteral("insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, "
                       "TIPOIMPOSTO, CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORBRUTO, VALORSERVICO, VALORBONIF, "
                       "BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {n.escrit, n.serie, n.numero, sequencia, tipo, imposto.codigo, imposto.variacao, n.bruto.toVariant(),
         n.servico.toVariant(), n.bonif.toVariant(), base.toVariant(), valor.toVariant(),
         imposto.aliquota.toVariant()});
    ++sequencia;
  };
  inserir(1, c.iss, n.baseIss, n.valorIss);
  // Withheld ISS shares the code and rate of ISS and differs by its type, base and value.
  inserir(2, c.iss, n.baseIssRetido, n.valorIssRetido);
  inserir(3, c.irrf, n.baseIrrf, n.valorIrrf);
  inserir(8, c.inss, n.baseInss, n.valorInss);
  // The combined row and the three separate ones exclude each other, so no contribution is
  // recorded twice. The values are added but the bases are not, as they overlap: three bases of
  // 1000 with values 6.50, 30 and 10 give one row of base 1000 and value 46.50.
  if (c.pisCofinsCsll.tem()) {
    inserir(7, c.pisCofinsCsll, std::max({n.basePis, n.baseCofins, n.baseCsll}),
            n.valorPis + n.valorCofins + n.valorCsll);
  } else {
    inserir(4, c.pis, n.basePis, n.valorPis);
    inserir(5, c.cofins, n.baseCofins, n.valorCofins);
    inserir(6, c.csll, n.baseCsll, n.valorCsll);
  }
}

}  // namespace

TZuliDPGerarImpostoNFImportadas::TZuliDPGerarImpostoNFImportadas() {
  // The run keeps its own transaction so that a failure ends with its message.
  FNaoCriarTrans = true;
}

void TZuliDPGerarImpostoNFImportadas::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
}

void TZuliDPGerarImpostoNFImportadas::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 0,
                   .dictionary = "CODIGOESCRIT",
                   .lookupClass = "TDabuDCEscritorio"});
  // Takes positions 1 and 2, after the offices. The dates are read back by the names pDataInicial
  // and pDataFinal.
  AddParamsPeriodo(params, 1, 2, {.dicaInicial = "Informe a data inicial", .dicaFinal = "Informe a data final"});
}

void TZuliDPGerarImpostoNFImportadas::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  // A date that does not read is refused, never taken as the earliest day.
  for (const char* alias : {"pDataInicial", "pDataFinal"})
    if (!Param(alias).GetAsDate().isValid())
      throw EnParam(QString::fromLatin1(alias),
                    QStringLiteral("Informe uma data válida em %1.").arg(Param(alias).titulo()));
}

void TZuliDPGerarImpostoNFImportadas::Executar() {
  TnDMPowerParam::Executar();
  TnDMConexao& con = nDMConexao();
  QVariantList bindsEscrit;
  const QString filtro = filtroEscritorios(Param("pCodigoEscrit"), bindsEscrit);
  const QString passo = QStringLiteral("Atualizando Notas Fiscais...");

  // All reading is done before the transaction opens; the loop below works from these copies and
  // only writes.
  const std::vector<Nota> notas =
      lerNotas(con, filtro, bindsEscrit, Param("pDataInicial").GetAsDate(), Param("pDataFinal").GetAsDate());
  SetProgressoVisivel(npvSimples);
  GetProgresso().ConfigurarProgressoTotal(0, int(notas.size()) + 3, passo);
  const std::vector<ImpostoISS> impostosISS = lerImpostosISS(con);
  std::map<int, Configuracao> configuracoes = lerConfiguracoes(con, filtro, bindsEscrit);
  const QSet<QString> comImpostos = lerNotasComImpostos(con, filtro, bindsEscrit);
  GetProgresso().IncProgressoTotal(passo);

  TransactionGuard transacao(con);
  try {
    // impostoISS runs as an argument inside the transaction, so a tax it creates is undone with
    // everything else.
    configurarISS(con, configuracoes, impostoISS(con, impostosISS));
    GetProgresso().IncProgressoTotal(passo);
    for (const Nota& n : notas) {
      // Checked before each invoice, so a cancelled run stops between invoices, never halfway
      // through one's rows.
      if (Cancelado()) throw EAbort();
      GetProgresso().IncProgressoTotal(passo);
      const auto cfg = configuracoes.find(n.escrit);
      // An invoice whose office has no CFGESCRITORIO row is passed over without a message.
      if (cfg == configuracoes.end()) continue;
      if (comImpostos.contains(chaveNota(n.escrit, n.serie, n.numero))) continue;
      gravarImpostos(con, n, cfg->second);
    }
    transacao.commit();
  } catch (const EAbort&) {
    // A cancellation is undone and then passed on to the caller, whereas the failures below end
    // here with messages.
    transacao.rollback();
    SetProgressoVisivel(npvOculto);
    throw;
  } catch (const std::exception& e) {
    transacao.rollback();
    SetProgressoVisivel(npvOculto);
    // A platform Error gives its own message; other exceptions offer only what(), read as UTF-8.
    const auto* erro = dynamic_cast<const Error*>(&e);
    Msg(TnTipoMensagem::ntMsgErro,
        QStringLiteral("Geração de Impostos Cancelado! Não foi possivel gerar todos os impostos."));
    Msg(TnTipoMensagem::ntMsgErro, erro ? erro->mensagem() : QString::fromUtf8(e.what()));
    // Leaves before the completion message, which belongs only to a committed run.
    return;
  }
  SetProgressoVisivel(npvOculto);
  Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Geração de Impostos Concluído!"));
}

// Static initialisation enters the class in the registry, with its factory and its place in the
// utilities menu.
static const ClassRegistrar registro{{
    .name = "TZuliDPGerarImpostoNFImportadas",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarImpostoNFImportadas>,
    .menus = {{.category = ZuliPkMenu::Utilitarios15,
               .caption = "Gerar Impostos NF Importadas",
               .index = 130,
               .modules = {Modulo::Zuli}}},
}};
