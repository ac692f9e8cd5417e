// Sources of the billing run: parameters into run state, the user's billing
// period, and every table the later steps read, each loaded once per run.
#include "ZuliDPGerarNotaFiscal.h"
#include "ZuliGerarNotaFiscalUtil.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/nfse_sistema.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QRegularExpression>

using namespace platform;
using namespace ZuliGerarNotaFiscal;
using Nutildb::ExecutarSQL;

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

void TZuliDPGerarNotaFiscal::MontarFiltros() {
  GetProgresso().IncProgressoTotal();
  const QDate agora = QDate::currentDate();
  FCodigoEscrit = InteiroDe(Param("pCodigoEscrit").GetAsString(), 0);
  FDataInicial = DataDe(Param("pDataInicial"), agora);
  FDataFinal = DataDe(Param("pDataFinal"), agora);
  FDataVctoInformada = DataDe(Param("pDataVcto"), QDate()).isValid();
  FDataVcto = DataDe(Param("pDataVcto"), FDataEmissao);

  FFiltroCliente = Filtro(QStringLiteral("CodigoCliente"), Param("pCliente").GetAsString());
  FFiltroClienteSF = Filtro(QStringLiteral("sf.CodigoCliente"), Param("pCliente").GetAsString());
  FFiltroServico = Filtro(QStringLiteral("CodigoServicoEscrit"), Param("pServico").GetAsString());
  FFiltroServicoSF = Filtro(QStringLiteral("sf.CodigoServicoEscrit"), Param("pServico").GetAsString());

  FObservacao = Param("pObservacao").GetAsString();
  FPeriodoBase = Param("pPeriodoBase").GetAsString();
  FSerie = Param("pSerie").GetAsString().trimmed();
  FFormaPgto = InteiroDe(Param("pFormaPgto").GetAsString(), 1);
  FDesconsidDataVcto = InteiroDe(Param("pDesconsidDataVcto").GetAsString(), 1);
  FCodigoCaixaConta = InteiroDe(Param("pCodigoCaixaConta").GetAsString(), 0);
  FOrdenacao = InteiroDe(Param("pOrdenacao").GetAsString(), 1) == 2 ? 2 : 1;
  FOrdenaServicoEscrit = InteiroDe(Param("pOrdenaServicoEscrit").GetAsString(), 1);
  FCodigoCaixaPlano = InteiroDe(Param("pCodigoCaixaPlano").GetAsString(), 0);

  FGerarFixo = !FFatPresumido && InteiroDe(Param("pGerarValorServicoFixo").GetAsString(), 1) == 1;
  FGerarVariavel = !FFatPresumido && InteiroDe(Param("pGerarValoresServicoVariavel").GetAsString(), 1) == 1;
  FGerarHonorarioBalanco = !FFatPresumido && InteiroDe(Param("pHonorarioBalanco").GetAsString(), 1) == 1;

  // A credit sale on the single due date needs that date: the emission date
  // in its place would be no due date at all (and a weekend rule could even
  // pull it before the emission). The form asks for it; callers without the
  // form are told which parameter is missing.
  if (FInterativo && FFormaPgto != 1 && FDesconsidDataVcto != 0 && !FDataVctoInformada)
    AdicionarMensagem(TnTipoMensagem::ntMsgErro,
                      QStringLiteral("Informe a Data Vencimento (pDataVcto): com Utilizar Data Única Vencimento "
                                     "(pDesconsidDataVcto) ligado ou vazio, todas as notas a prazo vencem nessa "
                                     "data. Para vencer pelo dia de vencimento de cada contrato, use "
                                     "pDesconsidDataVcto=0."),
                      true);
}

void TZuliDPGerarNotaFiscal::ValidarPeriodoFaturamento() {
  // Each run reads the office's window afresh.
  FPeriodoFatInicial = QDate();
  FPeriodoFatFinal = QDate();
  const Session& sessao = Session::current();
  if (!sessao.logado() || sessao.PegarDireito(QStringLiteral("dirLctoFatur")) == QLatin1Char('8')) return;

  const QVariant limites = nDMSQLDataSet().PegarValorCampo("ESCRITORIO", "DATAINICIALFATUSU, DATAFINALFATUSU",
                                                           "CODIGOESCRIT = ?", {FCodigoEscrit});
  const QVariantList valores = limites.toList();
  const QDate inicio = valores.value(0).toDate();
  if (!inicio.isValid()) throw Error(Vdconsts::text("ZuliSPeriodoFatUsuNaoEspecificado"));
  FPeriodoFatInicial = inicio;
  // No end date: no upper limit.
  FPeriodoFatFinal = valores.value(1).toDate();
  if (FDataEmissao < FPeriodoFatInicial || (FPeriodoFatFinal.isValid() && FDataEmissao > FPeriodoFatFinal))
    throw Error(Vdconsts::text("SekoSDataLctoForaDoLimiteUsu", FPeriodoFatInicial.toString("dd/MM/yyyy"),
                               FPeriodoFatFinal.isValid() ? FPeriodoFatFinal.toString("dd/MM/yyyy") : QString()));
}

void TZuliDPGerarNotaFiscal::CarregarClientes() {
  FFontes.clientes = ExecutarSQL(
      QStringLiteral("select c.CODIGOCLIENTE, c.RAZAOSOCIALCLIENTE, c.SIGLAESTADO, c.CODIGOMUNIC, c.INSCRFEDERAL,"
                     " c.DATAINICIOATIVCLIENTE, m.NOMEMUNIC from CLIENTE c"
                     " left join MUNICIPIO m on m.CODIGOMUNIC = c.CODIGOMUNIC and m.SIGLAESTADO = c.SIGLAESTADO"
                     " where 0 = 0 %1 order by c.INSCRFEDERAL, c.CODIGOCLIENTE")
          .arg(Filtro(QStringLiteral("c.CodigoCliente"), Param("pCliente").GetAsString())));

  const QVariant retencoes = nDMSQLDataSet().PegarValorCampo("OPCAOSISTEMA", "RETENCOESFIN", {});
  FRetencoesFin = !retencoes.isNull() && retencoes.toInt() == 2;
  if (FRetencoesFin) {
    FFontes.mesmaEmpresa = ExecutarSQL(
        QStringLiteral("select CODIGOCLIENTE, cast(substring(INSCRFEDERAL from 1 for 10) as varchar(10)) as RAIZ"
                       " from CLIENTE where TIPOINSCR = 2 order by 2, 1"),
        {}, QStringLiteral("RAIZ"));
    cdsMatrizFilial.emptyDataSet();
    Dataset& lista = *FFontes.mesmaEmpresa;
    Dataset& clientes = *FFontes.clientes;
    for (clientes.first(); !clientes.eof(); clientes.next()) {
      const QString raiz = clientes.field("INSCRFEDERAL").asString().left(10);
      if (raiz.isEmpty() || !lista.FindKey({raiz})) continue;
      const int cliente = static_cast<int>(clientes.field("CODIGOCLIENTE").asInteger());
      for (; !lista.eof() && lista.field("RAIZ").asString() == raiz; lista.next()) {
        const int outro = static_cast<int>(lista.field("CODIGOCLIENTE").asInteger());
        if (outro == cliente) continue;
        cdsMatrizFilial.append();
        cdsMatrizFilial.field("ClienteOrigem").setValue(cliente);
        cdsMatrizFilial.field("ClienteOldFil").setValue(outro);
        cdsMatrizFilial.post();
      }
    }
  }
  FFontes.clientes->setIndexFieldNames(QStringLiteral("CODIGOCLIENTE"));
}

QString TZuliDPGerarNotaFiscal::MontarSQLServicosFixosFaturados() const {
  QString filtroCliente = FFiltroClienteSF;
  filtroCliente.replace(QRegularExpression(QStringLiteral("CodigoCliente"), QRegularExpression::CaseInsensitiveOption),
                        QStringLiteral("CodigoPessoaFin"));
  return QStringLiteral(
             "select sf.CODIGOPESSOAFIN , sf.CODIGOSERVICOESCRIT from SERVICOFIXOFATURADO sf"
             " where sf.CODIGOESCRIT = ? and sf.COMPETENCIA = ? ") +
         filtroCliente + FFiltroServicoSF + QStringLiteral(" order by sf.CODIGOSERVICOESCRIT,sf.CODIGOPESSOAFIN");
}

bool TZuliDPGerarNotaFiscal::CarregarConfiguracao() {
  GetProgresso().IncProgressoTotal();
  FFontes.configuracao = ExecutarSQL(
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
      {FCodigoEscrit});
  FFontes.configuracao->first();
  FDetalhaServicos = static_cast<int>(FFontes.configuracao->field("DETALHASERVICOSNF").asInteger());
  FSistemaNFSe = PegarSistemaNFSeEscritorio(FCodigoEscrit);
  FFontes.minimoIssRetido =
      ExecutarSQL(QStringLiteral("select VALORMINISSRETIDO from MUNICIPIO where SIGLAESTADO = ? and CODIGOMUNIC = ?"),
                  {QStringLiteral("SC"), 137});

  bool resultado = true;
  if (!FFatPresumido) {
    if (FGerarFixo || FGerarHonorarioBalanco)
      FFontes.servicosFixos = ExecutarSQL(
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
              FFiltroClienteSF + FFiltroServicoSF + QStringLiteral("order by 1, 2 "),
          {FCodigoEscrit, FDataBase, FDataBase, FDataBase, FDataBase});
    if (FGerarFixo) {
      const QDate competencia(FDataBase.year(), FDataBase.month(), 1);
      FFontes.servicosFixosFaturados =
          Existe("SERVICOFIXOFATURADO")
              ? ExecutarSQL(MontarSQLServicosFixosFaturados(), {FCodigoEscrit, competencia})
              : Vazio({QStringLiteral("CODIGOPESSOAFIN"), QStringLiteral("CODIGOSERVICOESCRIT")});
      FFontes.servicosFixosFaturados->setIndexFieldNames(QStringLiteral("CODIGOSERVICOESCRIT;CODIGOPESSOAFIN"));
    }
    if (FGerarVariavel)
      FFontes.servicosVariaveis = ExecutarSQL(
          QStringLiteral("select CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, QTDADESERVVAR,"
                         " VALORUNITSERVVAR, VALORTOTALSERVVAR, SITANTECIPACAO, OBSERVSERVVAR from SERVICOVARIAVEL"
                         " where CODIGOESCRIT = ? and DATASERVVAR between ? and ?") +
              (FInterativo ? QStringLiteral(" and NumeroNS is null ") : QString()) + FFiltroCliente + FFiltroServico +
              (FDetalhaServicos == 2 ? QStringLiteral(" order by 1, 2, 6, 3 ")
                                     : QStringLiteral(" order by 1, 2, 3, 4 ")),
          {FCodigoEscrit, FDataInicial, FDataFinal});
    resultado = (FFontes.servicosFixos && !FFontes.servicosFixos->isEmpty()) ||
                (FFontes.servicosVariaveis && !FFontes.servicosVariaveis->isEmpty());
    if (!resultado) return false;
  }

  FFontes.contratos =
      ExecutarSQL(QStringLiteral("select CODIGOCLIENTE, DIAVCTO, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO,"
                                 " VENCIMENTOFIXOVAR, VCTOSABDOMFER, LOCALPRESTACAOSERVICO from SERVICOCONTRATO"
                                 " where CODIGOESCRIT = ? ") +
                      FFiltroCliente + QStringLiteral(" order by CODIGOCLIENTE"),
                  {FCodigoEscrit}, QStringLiteral("CODIGOCLIENTE"));
  FFontes.servicosEscrit = ExecutarSQL(
      QStringLiteral("select se.CODIGOSERVICOESCRIT, se.TIPOSERVICO, se.IRRF, se.PIS, se.COFINS, se.CSLL, se.ISS,"
                     " se.INSS, se.CODIGOSERVICOESCRITAGRUP, se.FORMAQTDADE, se.HONORARIOSALARIO as HONORARIOBALANCO,"
                     " se.USALEITRANSPARENCIA, se.CODIGOLEITRANSP, se.ALIQUOTALEITRANSP, se.CODIGOSERVICOIBPT,"
                     " lt.DESCRLEITRANSP, ls.DESCRSERVICOIBPT from SERVICOESCRIT se"
                     " left join LEITRANSPARENCIA lt on lt.CODIGOLEITRANSP = se.CODIGOLEITRANSP"
                     " left join LEITRANSPSERVICO ls on ls.CODIGOSERVICOIBPT = se.CODIGOSERVICOIBPT"
                     " where 0 = 0 ") +
          Filtro(QStringLiteral("se.CodigoServicoEscrit"), Param("pServico").GetAsString()) +
          QStringLiteral(" order by se.CODIGOSERVICOESCRIT"),
      {}, QStringLiteral("CODIGOSERVICOESCRIT"));

  const QString filtroClienteLink = Filtro(QStringLiteral("l.CodigoCliente"), Param("pCliente").GetAsString());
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
                      {FCodigoEscrit});
    d->setIndexFieldNames(QStringLiteral("CODIGOCLIENTE;CODIGOSERVICOESCRIT"));
    return d;
  };
  FFontes.excecoesIss = excecoes(
      "EXCECAOISS", "CODIGOEXCECAOISS", "BASEISS",
      "x.CODIGOIMPOSTO, x.VARIACAOIMPOSTO, x.ALIQISS, x.NORMALRETIDO, x.CFGVALORMINIMOISSRETIDO,"
      " x.VALORMINIMOISSRETIDO, x.CODIGOMUNICIPAL",
      {"CODIGOCLIENTE", "CODIGOSERVICOESCRIT", "CODIGOEXCECAOISS", "BASEISS", "CODIGOIMPOSTO", "VARIACAOIMPOSTO",
       "ALIQISS", "NORMALRETIDO", "CFGVALORMINIMOISSRETIDO", "VALORMINIMOISSRETIDO", "CODIGOMUNICIPAL"});
  FFontes.excecoesIrrf =
      excecoes("EXCECAOIRRF", "CODIGOEXCECAOIRRF", "BASEIRRF", "x.CODIGOIMPOSTO, x.VARIACAOIMPOSTO, x.ALIQIRRF",
               {"CODIGOCLIENTE", "CODIGOSERVICOESCRIT", "CODIGOEXCECAOIRRF", "BASEIRRF", "CODIGOIMPOSTO",
                "VARIACAOIMPOSTO", "ALIQIRRF"});
  FFontes.excecoesInss =
      excecoes("EXCECAOINSS", "CODIGOEXCECAOINSS", "BASEINSS", "x.CODIGOIMPOSTO, x.VARIACAOIMPOSTO, x.ALIQINSS",
               {"CODIGOCLIENTE", "CODIGOSERVICOESCRIT", "CODIGOEXCECAOINSS", "BASEINSS", "CODIGOIMPOSTO",
                "VARIACAOIMPOSTO", "ALIQINSS"});

  FFontes.listaServicos =
      ExecutarSQL(QStringLiteral("select CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, CODIGOMUNICIPAL, CODIGOATIVFEDERAL"
                                 " from SERVICOESCRIT order by CODIGOSERVICOESCRIT"),
                  {}, QStringLiteral("CODIGOSERVICOESCRIT"));
  FFontes.aliquotasIbpt = CarregarAliquotasIbpt();
  return true;
}

std::unique_ptr<Dataset> TZuliDPGerarNotaFiscal::CarregarAliquotasIbpt() {
  Dataset& cfg = *FFontes.configuracao;
  if (cfg.isEmpty() || InteiroDe(cfg.field("USALEITRANSPARENCIA").asString(), 0) != 2) return nullptr;
  return ExecutarSQL(
      QStringLiteral("select ls.CODIGOSERVICOIBPT, a.PERCENTFEDERALALIQUOTA, a.PERCENTEXPORTIMPORTALIQUOTA,"
                     " a.PERCENTESTADUALALIQUOTA, a.PERCENTMUNICIPALALIQUOTA, a.CHAVEALIQUOTA, a.FONTEALIQUOTA"
                     " from LEITRANSPSERVICO ls"
                     " join LEITRANSPSERVICOALIQUOTA a on a.CODIGOSERVICOIBPT = ls.CODIGOSERVICOIBPT"
                     " where (ls.CODIGOSERVICOIBPT in (select CODIGOSERVICOIBPT from SERVICOESCRIT)"
                     " or ls.CODIGOSERVICOIBPT in (select CODIGOSERVICOIBPT from CFGESCRITORIO where CODIGOESCRIT = ?))"
                     " and a.SIGLAESTADO = ? and ? between a.DATAINICIALALIQUOTA and a.DATAFINALALIQUOTA"),
      {FCodigoEscrit, cfg.field("SIGLAESTADO").asString(), FDataEmissao}, QStringLiteral("CODIGOSERVICOIBPT"));
}

void TZuliDPGerarNotaFiscal::DestruirFontes() {
  for (std::unique_ptr<Dataset>* d :
       {&FFontes.clientes, &FFontes.mesmaEmpresa, &FFontes.configuracao, &FFontes.minimoIssRetido,
        &FFontes.servicosFixos, &FFontes.servicosFixosFaturados, &FFontes.servicosVariaveis, &FFontes.contratos,
        &FFontes.servicosEscrit, &FFontes.excecoesIss, &FFontes.excecoesIrrf, &FFontes.excecoesInss,
        &FFontes.listaServicos, &FFontes.aliquotasIbpt})
    Nutildb::DestruirSQL(*d);
}
