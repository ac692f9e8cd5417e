// Sources of the billing run: parameters into run state, the user's billing
// period, and every table the later steps read, each loaded once per run.
#include "ZuliConjuntosFaturamento.h"
#include "ZuliContextoFaturamento.h"
#include "ZuliGerarNotaFiscalUtil.h"
#include "ZuliAcumularBases.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/progress.h>
#include <platform/nfse_sistema.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QRegularExpression>
#include <algorithm>

using namespace platform;
using Nutildb::ExecutarSQL;

namespace ZuliGerarNotaFiscal {

namespace {

QString Filtro(const QString& coluna, const QString& selecao) {
  if (selecao.trimmed().isEmpty()) return QStringLiteral("\n");
  // The selection's grammar reads only integers and ranges: nothing of the
  // text itself reaches the statement.
  return Nutilinclusao::FilterInterval(coluna, selecao, Nutilinclusao::tiNumeric, true) + QLatin1Char('\n');
}

// A source whose table another library has not created in this database yet.
std::unique_ptr<Dataset> Vazio(const QStringList& colunas) {
  auto d = std::make_unique<Dataset>();
  QList<FieldDef> defs;
  for (const QString& c : colunas) defs << FieldDef{.name = c, .type = FieldType::Integer};
  d->setFieldDefs(defs);
  d->createDataSet();
  return d;
}

bool Existe(const char* tabela) { return TabelaExiste(nDMConexao(), QString::fromLatin1(tabela)); }

}  // namespace

void MontarFiltros(ContextoFaturamento& ctx) {
  ctx.progresso.IncProgressoTotal();
  const Parametros& p = ctx.p;
  const QDate agora = QDate::currentDate();
  ctx.dataInicial = p.dataInicial.isValid() ? p.dataInicial : agora;
  ctx.dataFinal = p.dataFinal.isValid() ? p.dataFinal : agora;
  ctx.dataVctoInformada = p.dataVcto.isValid();
  ctx.dataVcto = p.dataVcto.isValid() ? p.dataVcto : p.dataEmissao;

  ctx.filtroCliente = Filtro(QStringLiteral("CodigoCliente"), p.clientes);
  ctx.filtroClienteSF = Filtro(QStringLiteral("sf.CodigoCliente"), p.clientes);
  ctx.filtroServico = Filtro(QStringLiteral("CodigoServicoEscrit"), p.servicos);
  ctx.filtroServicoSF = Filtro(QStringLiteral("sf.CodigoServicoEscrit"), p.servicos);

  // A credit sale on the single due date needs that date: the emission date
  // in its place would be no due date at all (and a weekend rule could even
  // pull it before the emission). The form asks for it; callers without the
  // form are told which parameter is missing.
  if (p.interativo && p.formaPgto != 1 && p.desconsidDataVcto != 0 && !ctx.dataVctoInformada)
    ctx.Adicionar(TnTipoMensagem::ntMsgErro,
                  QStringLiteral("Informe a Data Vencimento (pDataVcto): com Utilizar Data Única Vencimento "
                                 "(pDesconsidDataVcto) ligado ou vazio, todas as notas a prazo vencem nessa "
                                 "data. Para vencer pelo dia de vencimento de cada contrato, use "
                                 "pDesconsidDataVcto=0."),
                  true);
}

void ValidarPeriodoFaturamento(ContextoFaturamento& ctx) {
  // Each run reads the office's window afresh.
  ctx.periodoFatInicial = QDate();
  ctx.periodoFatFinal = QDate();
  const Session& sessao = Session::current();
  if (!sessao.logado() || sessao.PegarDireito(QStringLiteral("dirLctoFatur")) == QLatin1Char('8')) return;

  const QVariant limites = nDMSQLDataSet().PegarValorCampo("ESCRITORIO", "DATAINICIALFATUSU, DATAFINALFATUSU",
                                                           "CODIGOESCRIT = ?", {ctx.p.codigoEscrit});
  const QVariantList valores = limites.toList();
  const QDate inicio = valores.value(0).toDate();
  if (!inicio.isValid()) throw Error(Vdconsts::text("ZuliSPeriodoFatUsuNaoEspecificado"));
  ctx.periodoFatInicial = inicio;
  // No end date: no upper limit.
  ctx.periodoFatFinal = valores.value(1).toDate();
  const QDate emissao = ctx.p.dataEmissao;
  if (emissao < ctx.periodoFatInicial || (ctx.periodoFatFinal.isValid() && emissao > ctx.periodoFatFinal))
    throw Error(Vdconsts::text("SekoSDataLctoForaDoLimiteUsu", ctx.periodoFatInicial.toString("dd/MM/yyyy"),
                               ctx.periodoFatFinal.isValid() ? ctx.periodoFatFinal.toString("dd/MM/yyyy") : QString()));
}

void CarregarClientes(ContextoFaturamento& ctx) {
  Fontes& fontes = ctx.fontes;
  fontes.clientes = ExecutarSQL(
      QStringLiteral("select c.CODIGOCLIENTE, c.RAZAOSOCIALCLIENTE, c.SIGLAESTADO, c.CODIGOMUNIC, c.INSCRFEDERAL,"
                     " c.DATAINICIOATIVCLIENTE, m.NOMEMUNIC from CLIENTE c"
                     " left join MUNICIPIO m on m.CODIGOMUNIC = c.CODIGOMUNIC and m.SIGLAESTADO = c.SIGLAESTADO"
                     " where 0 = 0 %1 order by c.INSCRFEDERAL, c.CODIGOCLIENTE")
          .arg(Filtro(QStringLiteral("c.CodigoCliente"), ctx.p.clientes)));

  const QVariant retencoes = nDMSQLDataSet().PegarValorCampo("OPCAOSISTEMA", "RETENCOESFIN", {});
  ctx.retencoesFin = !retencoes.isNull() && retencoes.toInt() == 2;
  if (ctx.retencoesFin) {
    fontes.mesmaEmpresa = ExecutarSQL(
        QStringLiteral("select CODIGOCLIENTE, cast(substring(INSCRFEDERAL from 1 for 10) as varchar(10)) as RAIZ"
                       " from CLIENTE where TIPOINSCR = 2 order by 2, 1"),
        {}, QStringLiteral("RAIZ"));
    Dataset& pares = ctx.ds.matrizFilial;
    pares.emptyDataSet();
    Dataset& lista = *fontes.mesmaEmpresa;
    Dataset& clientes = *fontes.clientes;
    for (clientes.first(); !clientes.eof(); clientes.next()) {
      const QString raiz = clientes.field("INSCRFEDERAL").asString().left(10);
      if (raiz.isEmpty() || !lista.FindKey({raiz})) continue;
      const int cliente = static_cast<int>(clientes.field("CODIGOCLIENTE").asInteger());
      for (; !lista.eof() && lista.field("RAIZ").asString() == raiz; lista.next()) {
        const int outro = static_cast<int>(lista.field("CODIGOCLIENTE").asInteger());
        if (outro == cliente) continue;
        pares.Acrescentar(zuli::faturamento::MatrizFilial{cliente, outro});
      }
    }
  }
  ctx.paresMesmaEmpresa = zuli::impostos::IndexarMesmaEmpresa(ctx.ds.matrizFilial);
  fontes.clientes->setIndexFieldNames(QStringLiteral("CODIGOCLIENTE"));
}

QStringList ClientesJaFaturadosNoPeriodo(const ContextoFaturamento& ctx) {
  const Parametros& p = ctx.p;
  if (p.fatPresumido || !p.gerarFixo || !Existe("SERVICOFIXOFATURADO")) return {};
  const QDate competencia(p.dataBase.year(), p.dataBase.month(), 1);
  std::unique_ptr<Dataset> q = ExecutarSQL(
      QStringLiteral("select sf.CODIGOCLIENTE, cl.RAZAOSOCIALCLIENTE, sf.PERIODOSERVICOFIXO"
                     " from SERVICOFIXO sf join CLIENTE cl on cl.CODIGOCLIENTE = sf.CODIGOCLIENTE"
                     " where sf.CODIGOESCRIT = ? and sf.COMPETINICIALVALID <= ?"
                     " and (sf.COMPETFINALVALID is null or sf.COMPETFINALVALID >= ?)"
                     " and not exists (select 1 from SERVICOFIXO s2 where s2.CODIGOESCRIT = sf.CODIGOESCRIT"
                     " and s2.CODIGOCLIENTE = sf.CODIGOCLIENTE and s2.CODIGOSERVICOESCRIT = sf.CODIGOSERVICOESCRIT"
                     " and s2.COMPETINICIALVALID > sf.COMPETINICIALVALID and s2.COMPETINICIALVALID <= ?"
                     " and (s2.COMPETFINALVALID is null or s2.COMPETFINALVALID >= ?))"
                     " and sf.PODEDUPLICARSN = '1'"
                     " and exists (select 1 from SERVICOFIXOFATURADO f where f.CODIGOESCRIT = sf.CODIGOESCRIT"
                     " and f.COMPETENCIA = ? and f.CODIGOPESSOAFIN = sf.CODIGOCLIENTE"
                     " and f.CODIGOSERVICOESCRIT = sf.CODIGOSERVICOESCRIT) ") +
          ctx.filtroClienteSF + ctx.filtroServicoSF + QStringLiteral("order by 1"),
      {p.codigoEscrit, p.dataBase, p.dataBase, p.dataBase, p.dataBase, competencia});
  QStringList out;
  for (q->first(); !q->eof(); q->next()) {
    if (!MesDoServicoFixo(q->field("PERIODOSERVICOFIXO").asString(), p.dataBase.month())) continue;
    const QString cliente = QStringLiteral("%1 - %2")
                                .arg(q->field("CODIGOCLIENTE").asInteger())
                                .arg(q->field("RAZAOSOCIALCLIENTE").asString().trimmed());
    if (!out.contains(cliente)) out << cliente;
  }
  return out;
}

void AguardarVezDaCompetencia(ContextoFaturamento& ctx, const QStringList& perguntados) {
  const Parametros& p = ctx.p;
  TnDMConexao& conexao = nDMConexao();
  if (conexao.depth() != 1) return;  // a caller's transaction decides
  const QString competencia = p.dataBase.toString(QStringLiteral("MM/yyyy"));
  ctx.progresso.SetTextoTotal(QStringLiteral("Aguardando outro faturamento da competência %1...").arg(competencia));
  try {
    TravarAteOFimDaTransacao(conexao, QStringLiteral("faturamento %1 %2").arg(p.codigoEscrit).arg(competencia));
  } catch (const EBancoDados& e) {
    if (!EhConflitoDeGravacao(e.ErroBanco())) throw;
    throw Error(QStringLiteral("Outro faturamento do escritório %1 na competência %2 está em andamento e não"
                               " terminou a tempo: nenhuma nota foi gerada. Gere de novo quando ele terminar.")
                    .arg(p.codigoEscrit)
                    .arg(competencia));
  }
  for (const QString& c : ClientesJaFaturadosNoPeriodo(ctx)) {
    if (perguntados.contains(c)) continue;
    ctx.naoFaturarNovamente.insert(c.section(QLatin1Char(' '), 0, 0).toInt());
    ctx.Mensagem(TnTipoMensagem::ntMsgAviso,
                 QStringLiteral("Cliente %1 faturado na competência %2 por outro faturamento enquanto este aguardava:"
                                " não faturado novamente.")
                     .arg(c, competencia));
  }
}

std::vector<QList<int>> LotesDeClientes(ContextoFaturamento& ctx, int tamanho) {
  const Parametros& p = ctx.p;
  Dataset& clientes = *ctx.fontes.clientes;
  if (!p.interativo || p.fatPresumido || tamanho <= 0 || clientes.recordCount() <= tamanho) return {};
  std::vector<QList<int>> lotes;
  const auto acrescentar = [&](qint64 cliente) {
    if (lotes.empty() || lotes.back().size() >= tamanho) lotes.emplace_back();
    lotes.back() << static_cast<int>(cliente);
  };
  if (p.ordenacao != 2) {
    for (clientes.first(); !clientes.eof(); clientes.next()) acrescentar(clientes.field("CODIGOCLIENTE").asInteger());
    return lotes;
  }
  // Invoices numbered by name: the clients in the order the items and the
  // headers sort by, the name as the invoice keeps it and then the code.
  Dataset ordem;
  ordem.setFieldDefs({{.name = "NOMECLIENTE", .type = FieldType::String, .size = 50},
                      {.name = "CODIGOCLIENTE", .type = FieldType::Integer}});
  ordem.createDataSet();
  for (clientes.first(); !clientes.eof(); clientes.next()) {
    ordem.append();
    ordem.field("NOMECLIENTE").setValue(clientes.field("RAZAOSOCIALCLIENTE").asString().left(50));
    ordem.field("CODIGOCLIENTE").setValue(clientes.field("CODIGOCLIENTE").value());
    ordem.post();
  }
  ordem.setIndexFieldNames(QStringLiteral("NOMECLIENTE;CODIGOCLIENTE"));
  for (ordem.first(); !ordem.eof(); ordem.next()) acrescentar(ordem.field("CODIGOCLIENTE").asInteger());
  return lotes;
}

QString FiltroLote(const QString& coluna, const QList<int>& lote, bool faixa) {
  // Codes read from the client table, never typed: numbers only.
  if (faixa) {
    // A run of the selection in the order of the codes: its ends and the
    // selection's own condition bound it.
    return QStringLiteral(" and %1 between %2 and %3\n").arg(coluna).arg(lote.first()).arg(lote.last());
  }
  // Any set of codes, in lists the database takes (a thousand at most each).
  QStringList listas;
  for (qsizetype i = 0; i < lote.size(); i += 1000) {
    QStringList codigos;
    for (qsizetype j = i; j < std::min(lote.size(), i + 1000); ++j) codigos << QString::number(lote[j]);
    listas << QStringLiteral("%1 in (%2)").arg(coluna, codigos.join(QLatin1Char(',')));
  }
  return QStringLiteral(" and (%1)\n").arg(listas.join(QStringLiteral(" or ")));
}

namespace {

QString MontarSQLServicosFixosFaturados(const ContextoFaturamento& ctx) {
  QString filtroCliente = ctx.filtroClienteSF;
  filtroCliente.replace(QRegularExpression(QStringLiteral("CodigoCliente"), QRegularExpression::CaseInsensitiveOption),
                        QStringLiteral("CodigoPessoaFin"));
  return QStringLiteral(
             "select sf.CODIGOPESSOAFIN , sf.CODIGOSERVICOESCRIT from SERVICOFIXOFATURADO sf"
             " where sf.CODIGOESCRIT = ? and sf.COMPETENCIA = ? ") +
         filtroCliente + ctx.filtroServicoSF + QStringLiteral(" order by sf.CODIGOSERVICOESCRIT,sf.CODIGOPESSOAFIN");
}

std::unique_ptr<Dataset> CarregarAliquotasIbpt(const ContextoFaturamento& ctx) {
  Dataset& cfg = *ctx.fontes.configuracao;
  if (cfg.isEmpty() || InteiroDe(cfg.field("USALEITRANSPARENCIA").asString(), 0) != 2) return nullptr;
  return ExecutarSQL(
      QStringLiteral("select ls.CODIGOSERVICOIBPT, a.PERCENTFEDERALALIQUOTA, a.PERCENTEXPORTIMPORTALIQUOTA,"
                     " a.PERCENTESTADUALALIQUOTA, a.PERCENTMUNICIPALALIQUOTA, a.CHAVEALIQUOTA, a.FONTEALIQUOTA"
                     " from LEITRANSPSERVICO ls"
                     " join LEITRANSPSERVICOALIQUOTA a on a.CODIGOSERVICOIBPT = ls.CODIGOSERVICOIBPT"
                     " where (ls.CODIGOSERVICOIBPT in (select CODIGOSERVICOIBPT from SERVICOESCRIT)"
                     " or ls.CODIGOSERVICOIBPT in (select CODIGOSERVICOIBPT from CFGESCRITORIO where CODIGOESCRIT = ?))"
                     " and a.SIGLAESTADO = ? and ? between a.DATAINICIALALIQUOTA and a.DATAFINALALIQUOTA"),
      {ctx.p.codigoEscrit, cfg.field("SIGLAESTADO").asString(), ctx.p.dataEmissao},
      QStringLiteral("CODIGOSERVICOIBPT"));
}

}  // namespace

bool CarregarConfiguracao(ContextoFaturamento& ctx) {
  ctx.progresso.IncProgressoTotal();
  Fontes& fontes = ctx.fontes;
  const Parametros& p = ctx.p;
  fontes.configuracao = ExecutarSQL(
      QStringLiteral(
          "select c.ALIQIRRF, c.CODIGOIMPOSTOIRRF, c.VARIACAOIMPOSTOIRRF, c.ALIQCSLL, c.CODIGOIMPOSTOCSLL,"
          " c.VARIACAOIMPOSTOCSLL, c.ALIQPIS, c.CODIGOIMPOSTOPIS, c.VARIACAOIMPOSTOPIS, c.ALIQCOFINS,"
          " c.CODIGOIMPOSTOCOFINS, c.VARIACAOIMPOSTOCOFINS, c.ALIQINSS, c.CODIGOIMPOSTOINSS, c.VARIACAOIMPOSTOINSS,"
          " c.ALIQISS, c.CODIGOIMPOSTOISS, c.VARIACAOIMPOSTOISS, c.CODIGOIMPOSTOPISCOFINSCSLL,"
          " c.VARIACAOIMPOSTOPISCOFINSCSLL, c.LIMITEPISCONFINSCSLL, c.VALORMINIMOIMPFEDERAL, c.VALORMINIMOINSS,"
          " c.CONTABILIZA, c.DETALHASERVICOSNF, c.NATUREZAOPERACAO, c.REGIMEESPECIALTRIBUTACAO,"
          " c.OPTANTESIMPLESNACIONAL, c.INCENTIVADORCULTURAL, c.SITUACAOTRIBUTARIAIPM, c.LEITRANSPITEMNS,"
          " c.VALORLIQUIDOTRANSP, c.USALEITRANSPARENCIA, c.CODIGOLEITRANSP, lt.DESCRLEITRANSP,"
          " c.USAALIQUOTAPADRAOTRANSP, c.ALIQUOTAPADRAOTRANSP, c.CODIGOSERVICOIBPT, ls.DESCRSERVICOIBPT,"
          " es.SIGLAESTADO, es.CODIGOMUNIC, es.CODIGOATIVFEDERAL, es.NOMEESTAB, es.CODIGOTABFERIADO"
          " from ESCRITORIO e join CFGESCRITORIO c on c.CODIGOESCRIT = e.CODIGOESCRIT"
          " left join LEITRANSPARENCIA lt on lt.CODIGOLEITRANSP = c.CODIGOLEITRANSP"
          " left join LEITRANSPSERVICO ls on ls.CODIGOSERVICOIBPT = c.CODIGOSERVICOIBPT"
          " left join ESTAB es on es.CODIGOEMPRESA = e.CODIGOEMPRESA and es.CODIGOESTAB = e.CODIGOESTAB"
          " where e.CODIGOESCRIT = ?"),
      {p.codigoEscrit});
  fontes.configuracao->first();
  ctx.detalhaServicos = static_cast<int>(fontes.configuracao->field("DETALHASERVICOSNF").asInteger());
  ctx.sistemaNFSe = PegarSistemaNFSeEscritorio(p.codigoEscrit);
  fontes.minimoIssRetido =
      ExecutarSQL(QStringLiteral("select VALORMINISSRETIDO from MUNICIPIO where SIGLAESTADO = ? and CODIGOMUNIC = ?"),
                  {QStringLiteral("SC"), 137});

  bool resultado = true;
  if (!p.fatPresumido) {
    if (p.gerarFixo || p.gerarHonorarioBalanco)
      fontes.servicosFixos = ExecutarSQL(
          QStringLiteral("select sf.CODIGOCLIENTE, sf.CODIGOSERVICOESCRIT, sf.PERIODOSERVICOFIXO,"
                         " cl.RAZAOSOCIALCLIENTE, sf.VALORSERVICOFIXO, sf.COMPLDESCR, sf.COMPETULTIMOREAJUSTE,"
                         " sf.VALORANTERIORSERVICO, sf.PODEDUPLICARSN, sf.CODIGOMOEDA"
                         " from SERVICOFIXO sf join CLIENTE cl on cl.CODIGOCLIENTE = sf.CODIGOCLIENTE"
                         " where sf.CODIGOESCRIT = ? and sf.COMPETINICIALVALID <= ?"
                         " and (sf.COMPETFINALVALID is null or sf.COMPETFINALVALID >= ?)"
                         // Of the periods of one service of one client valid on the date, the one started last.
                         " and not exists (select 1 from SERVICOFIXO s2 where s2.CODIGOESCRIT = sf.CODIGOESCRIT"
                         " and s2.CODIGOCLIENTE = sf.CODIGOCLIENTE and s2.CODIGOSERVICOESCRIT = sf.CODIGOSERVICOESCRIT"
                         " and s2.COMPETINICIALVALID > sf.COMPETINICIALVALID and s2.COMPETINICIALVALID <= ?"
                         " and (s2.COMPETFINALVALID is null or s2.COMPETFINALVALID >= ?)) ") +
              ctx.filtroClienteSF + ctx.filtroServicoSF + QStringLiteral("order by 1, 2 "),
          {p.codigoEscrit, p.dataBase, p.dataBase, p.dataBase, p.dataBase});
    if (p.gerarFixo) {
      const QDate competencia(p.dataBase.year(), p.dataBase.month(), 1);
      fontes.servicosFixosFaturados =
          Existe("SERVICOFIXOFATURADO")
              ? ExecutarSQL(MontarSQLServicosFixosFaturados(ctx), {p.codigoEscrit, competencia})
              : Vazio({QStringLiteral("CODIGOPESSOAFIN"), QStringLiteral("CODIGOSERVICOESCRIT")});
      fontes.servicosFixosFaturados->setIndexFieldNames(QStringLiteral("CODIGOSERVICOESCRIT;CODIGOPESSOAFIN"));
    }
    if (p.gerarVariavel)
      fontes.servicosVariaveis = ExecutarSQL(
          QStringLiteral("select CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, QTDADESERVVAR,"
                         " VALORUNITSERVVAR, VALORTOTALSERVVAR, SITANTECIPACAO, OBSERVSERVVAR from SERVICOVARIAVEL"
                         " where CODIGOESCRIT = ? and DATASERVVAR between ? and ?") +
              (p.interativo ? QStringLiteral(" and NumeroNS is null ") : QString()) + ctx.filtroCliente +
              ctx.filtroServico +
              (ctx.detalhaServicos == 2 ? QStringLiteral(" order by 1, 2, 6, 3 ")
                                        : QStringLiteral(" order by 1, 2, 3, 4 ")),
          {p.codigoEscrit, ctx.dataInicial, ctx.dataFinal});
    resultado = (fontes.servicosFixos && !fontes.servicosFixos->isEmpty()) ||
                (fontes.servicosVariaveis && !fontes.servicosVariaveis->isEmpty());
    if (!resultado) return false;
  }

  fontes.contratos =
      ExecutarSQL(QStringLiteral("select CODIGOCLIENTE, DIAVCTO, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO,"
                                 " VENCIMENTOFIXOVAR, VCTOSABDOMFER, LOCALPRESTACAOSERVICO from SERVICOCONTRATO"
                                 " where CODIGOESCRIT = ? ") +
                      ctx.filtroCliente + QStringLiteral(" order by CODIGOCLIENTE"),
                  {p.codigoEscrit}, QStringLiteral("CODIGOCLIENTE"));
  fontes.servicosEscrit = ExecutarSQL(
      QStringLiteral("select se.CODIGOSERVICOESCRIT, se.TIPOSERVICO, se.IRRF, se.PIS, se.COFINS, se.CSLL, se.ISS,"
                     " se.INSS, se.CODIGOSERVICOESCRITAGRUP, se.FORMAQTDADE, se.HONORARIOSALARIO as HONORARIOBALANCO,"
                     " se.USALEITRANSPARENCIA, se.CODIGOLEITRANSP, se.ALIQUOTALEITRANSP, se.CODIGOSERVICOIBPT,"
                     " lt.DESCRLEITRANSP, ls.DESCRSERVICOIBPT from SERVICOESCRIT se"
                     " left join LEITRANSPARENCIA lt on lt.CODIGOLEITRANSP = se.CODIGOLEITRANSP"
                     " left join LEITRANSPSERVICO ls on ls.CODIGOSERVICOIBPT = se.CODIGOSERVICOIBPT"
                     " where 0 = 0 ") +
          Filtro(QStringLiteral("se.CodigoServicoEscrit"), p.servicos) +
          QStringLiteral(" order by se.CODIGOSERVICOESCRIT"),
      {}, QStringLiteral("CODIGOSERVICOESCRIT"));

  const QString filtroClienteLink = Filtro(QStringLiteral("l.CodigoCliente"), p.clientes);
  const auto excecoes = [&](const char* tabela, const char* id, const char* base, const QString& colunas,
                            const QStringList& vazias) -> std::unique_ptr<Dataset> {
    const QString t = QString::fromLatin1(tabela), i = QString::fromLatin1(id), b = QString::fromLatin1(base);
    std::unique_ptr<Dataset> d;
    if (!Existe(tabela))
      d = Vazio(vazias);
    else
      d = ExecutarSQL(QStringLiteral("select l.CODIGOCLIENTE, s.CODIGOSERVICOESCRIT, x.%2, s.%3, %4 from %1 x"
                                     " join SERVICOCONTRATO%1 l on l.%2 = x.%2"
                                     " join %1SERVICOESCRIT s on s.%2 = x.%2"
                                     " where l.CODIGOESCRIT = ? ")
                              .arg(t, i, b, colunas) +
                          filtroClienteLink + QStringLiteral(" order by 1, 2, 3"),
                      {p.codigoEscrit});
    d->setIndexFieldNames(QStringLiteral("CODIGOCLIENTE;CODIGOSERVICOESCRIT"));
    return d;
  };
  fontes.excecoesIss = excecoes(
      "EXCECAOISS", "CODIGOEXCECAOISS", "BASEISS",
      "x.CODIGOIMPOSTO, x.VARIACAOIMPOSTO, x.ALIQISS, x.NORMALRETIDO, x.CFGVALORMINIMOISSRETIDO,"
      " x.VALORMINIMOISSRETIDO, x.CODIGOMUNICIPAL",
      {"CODIGOCLIENTE", "CODIGOSERVICOESCRIT", "CODIGOEXCECAOISS", "BASEISS", "CODIGOIMPOSTO", "VARIACAOIMPOSTO",
       "ALIQISS", "NORMALRETIDO", "CFGVALORMINIMOISSRETIDO", "VALORMINIMOISSRETIDO", "CODIGOMUNICIPAL"});
  fontes.excecoesIrrf =
      excecoes("EXCECAOIRRF", "CODIGOEXCECAOIRRF", "BASEIRRF", "x.CODIGOIMPOSTO, x.VARIACAOIMPOSTO, x.ALIQIRRF",
               {"CODIGOCLIENTE", "CODIGOSERVICOESCRIT", "CODIGOEXCECAOIRRF", "BASEIRRF", "CODIGOIMPOSTO",
                "VARIACAOIMPOSTO", "ALIQIRRF"});
  fontes.excecoesInss =
      excecoes("EXCECAOINSS", "CODIGOEXCECAOINSS", "BASEINSS", "x.CODIGOIMPOSTO, x.VARIACAOIMPOSTO, x.ALIQINSS",
               {"CODIGOCLIENTE", "CODIGOSERVICOESCRIT", "CODIGOEXCECAOINSS", "BASEINSS", "CODIGOIMPOSTO",
                "VARIACAOIMPOSTO", "ALIQINSS"});

  fontes.listaServicos =
      ExecutarSQL(QStringLiteral("select CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, CODIGOMUNICIPAL, CODIGOATIVFEDERAL"
                                 " from SERVICOESCRIT order by CODIGOSERVICOESCRIT"),
                  {}, QStringLiteral("CODIGOSERVICOESCRIT"));
  fontes.aliquotasIbpt = CarregarAliquotasIbpt(ctx);
  return true;
}

}  // namespace ZuliGerarNotaFiscal
