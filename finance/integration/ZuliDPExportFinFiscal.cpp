#include "ZuliDPExportFinFiscal.h"

#include <platform/ui_service.h>

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/parametros_periodo.h>

#include "ZuliIntegracaoMenus.h"
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace platform;

namespace {

const char* const kSqlEscritorio =
    "select es.CodigoMunic, es.SiglaEstado, e.CodigoEscrit, es.CodigoEmpresa, es.CodigoEstab, pf.CodigoPessoa,"
    " es.InscrFederal, es.NomeEstab, es.TipoInscr, TL.DESCRTIPOLOGRAD, es.CodigoAtivMunic, es.EnderecoEstab,"
    " es.NumEnderEstab, es.ComplEnderEstab, es.BairroEnderEstab, es.CepEnderEstab, es.DDDFone, es.NumeroFone,"
    " es.InscrEstad, es.Email, es.PaginaInternet from Escritorio e join Estab es on e.CodigoEmpresa ="
    " es.CodigoEmpresa and e.CodigoEstab = es.CodigoEstab join TIPOLOGRADOURO TL on TL.CODIGOTIPOLOGRAD ="
    " ES.CODIGOTIPOLOGRAD left join PessoaFinanceiro PF on PF.CodigoPessoaFin = e.CodigoEscrit where"
    " e.CodigoEscrit = ?";

const char* const kSqlNotas =
    " select sn.CODIGOESCRIT, sn.SERIENS, sn.NUMERONS, sn.DATAEMISSAONS, sn.VISTAPRAZO, sn.ValorBruto,"
    " sn.ValorServico, sn.VALORLIQUIDO, sn.BASEIRRF, sn.BASECSLL, sn.BASEPIS, sn.BASECOFINS, sn.BASEISS,"
    " sn.BASEINSS, sn.BASEISSRETIDO, sn.VALORIRRF, sn.VALORCSLL, sn.VALORPIS, sn.VALORCOFINS, sn.VALORISS,"
    " sn.VALORINSS, sn.VALORISSRETIDO, sn.ALIQISSRETIDO, sn.OBSERVNOTA, sn.ALIQISS ALIQISSNOTA, cl.CODIGOEMPRESA,"
    " cl.CODIGOESTAB, cl.CODIGOCLIENTE, cl.CODIGOPESSOA, cl.RAZAOSOCIALCLIENTE, cl.NOMEFANTASIACLIENTE,"
    " cl.LOGRADCLIENTE, cl.ENDERECOCLIENTE, cl.BAIRROENDERCLIENTE, cl.NUMENDERCLIENTE, cl.SIGLAESTADO"
    " SIGLAESTADOCLIENTE, cl.CODIGOMUNIC CODIGOMUNICCLIENTE, cl.DDDFONECLIENTE, cl.NUMEROFONECLIENTE,"
    " cl.CEPENDERCLIENTE, cl.TIPOINSCR, cl.INSCRFEDERAL, cl.PRODUTRURAL, cl.INSCRPROD, cl.INSCRESTAD, cfg.ALIQISS,"
    " cfg.ALIQIRRF, cfg.ALIQINSS, cfg.ALIQCSLL, cfg.ALIQPIS, cfg.ALIQCOFINS, coalesce(cfg.DEDUZIRRESSARCIMENTOS,0)"
    " AS DEDUZIRRESSARCIMENTOS, cfg.SOMARDESCONTOS, cfg.DESCRPADRAOSERVICOS, mu.NOMEMUNIC, mu.CODIGOESTAD,"
    " mu.VALORMINISSRETIDO, se.DESCRSERVICOESCRIT, se.CODIGOSERVICOESCRIT, se.UNIDSERVICOESCRIT, se2.TIPOSERVICO,"
    " COALESCE(se.INTEGRACAOFISCAL, 'O') AS INTEGRACAOFISCAL, sni.VALORTOTALSERVNOTAITEM,"
    " sni.VALORUNITSERVNOTAITEM, sni.QTDADESERVNOTAITEM, sn.CANCELADANS, se.ISS, snc.NFSeNumero from SERVICONOTA"
    " sn left outer join SERVICONOTAITEM sni on sn.CODIGOESCRIT = sni.CODIGOESCRIT and sn.SERIENS = sni.SERIENS"
    " and sn.NUMERONS = sni.NUMERONS left outer join SERVICOESCRIT se on sni.CODIGOSERVICOESCRIT ="
    " se.CODIGOSERVICOESCRIT and se.TIPOSERVICO in (1,2) left outer join SERVICOESCRIT se2 on"
    " sni.CODIGOSERVICOESCRIT = se2.CODIGOSERVICOESCRIT left join SERVICONOTACOMPLEM snc on snc.CodigoEscrit ="
    " sn.CodigoEscrit and snc.SerieNS = sn.SerieNS and snc.NumeroNS = sn.NumeroNS join CLIENTE cl on"
    " sn.CODIGOCLIENTE = cl.CODIGOCLIENTE join CFGESCRITORIO CFG on sn.CODIGOESCRIT = cfg.CODIGOESCRIT left join"
    " MUNICIPIO Mu on cl.SIGLAESTADO = mu.SIGLAESTADO and cl.CODIGOMUNIC = mu.CODIGOMUNIC where sn.CODIGOESCRIT"
    " = ? ";

// The columns of kSqlNotas the integration does not read.
const char* const kSoArquivo[] = {
    "sn.OBSERVNOTA",         "cl.NOMEFANTASIACLIENTE", "cl.LOGRADCLIENTE",  "cl.ENDERECOCLIENTE",
    "cl.BAIRROENDERCLIENTE", "cl.NUMENDERCLIENTE",     "cl.DDDFONECLIENTE", "cl.NUMEROFONECLIENTE",
    "cl.CEPENDERCLIENTE",    "cl.PRODUTRURAL",         "cl.INSCRPROD"};

const char* const kSqlTotais =
    "SELECT SN.SERIENS, SN.NUMERONS, SE.TIPOSERVICO, SUM(SNI.VALORTOTALSERVNOTAITEM) TOTAL FROM SERVICONOTA SN"
    " JOIN SERVICONOTAITEM SNI ON SNI.CODIGOESCRIT = SN.CODIGOESCRIT AND SNI.SERIENS = SN.SERIENS AND"
    " SNI.NUMERONS = SN.NUMERONS JOIN SERVICOESCRIT SE ON SE.CODIGOSERVICOESCRIT = SNI.CODIGOSERVICOESCRIT WHERE"
    " SN.CODIGOESCRIT = ? AND SE.TIPOSERVICO IN (2, -1, -2) ";

// The six natures of the two offices of Santa Catarina that have codes of their own.
const qint64 kNaturezasProprias[] = {9203001, 9202001, 9201001, 9203002, 9202002, 9201002};

bool Alias(const TnpqParamItem& item, const char* alias) {
  return item.alias().compare(QLatin1String(alias), Qt::CaseInsensitive) == 0;
}

}  // namespace

TZuliDPExportFinFiscal::TZuliDPExportFinFiscal() {
  // The file mode writes no row; the integration opens its own transaction.
  FNaoCriarTrans = true;
  Construtor = zuli::fiscal::GerarLancamentos;
}

void TZuliDPExportFinFiscal::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgTreeExibir(true);
  FNaturezas.saoBento = false;
  FNaturezas.floripa = false;
}

void TZuliDPExportFinFiscal::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  const QString dica = QStringLiteral("Gerar Arquivo com os Itens da Nota");
  AddParamEscritorio(params, 10);
  AddParamsPeriodo(params, 20, 30, {.dicaInicial = "Data Inicial", .dicaFinal = "Data Final"});
  params.AddParam(
      {.alias = "pSerieNS", .caption = "Série Nota", .position = 35, .lookupClass = "TZuliDCServicoNotaSerie"});
  params.AddParam({.alias = "pMovimento",
                   .caption = "Tipo Movimento",
                   .kind = TnTipoParam::ntpCheckLista,
                   .position = 40,
                   .list = "Notas Fiscais de Entrada=1;Notas Fiscais de Saída=2",
                   .required = true,
                   .hint = "Selecione o tipo de movimento que deseja gerar"});
  params.AddParam({.alias = "GerarItensNota",
                   .caption = "Gerar Itens da Nota",
                   .kind = TnTipoParam::ntpCheck,
                   .position = 50,
                   .dictionary = "DICSIMNAO",
                   .required = true,
                   .defaultValue = "0",
                   .hint = dica});
  params.AddParam({.alias = "pCSTISS",
                   .caption = "CST ISS",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 55,
                   .dictionary = "DICINTEIRO2",
                   .maxLength = 2,
                   .rangeMin = 0,
                   .rangeMax = 99});
  params.AddParam({.alias = "pDetalharPisCofins",
                   .caption = "Detalhar Pis e Cofins",
                   .kind = TnTipoParam::ntpCheck,
                   .position = 60,
                   .dictionary = "DICSIMNAO",
                   .required = true,
                   .defaultValue = "0",
                   .hint = dica});
  for (const auto& [alias, caption, posicao, padrao] :
       {std::tuple{"pNaturezaAVista", "Natureza a Vista", 70, "900201"},
        std::tuple{"pNaturezaAPrazo", "Natureza a Prazo", 80, "900202"}})
    params.AddParam({.alias = alias,
                     .caption = caption,
                     .position = posicao,
                     .required = true,
                     .defaultValue = padrao,
                     .hint = dica,
                     .maxLength = 7,
                     .validChars = "0123456789"});
  params.AddParam({.alias = "pTipo",
                   .caption = "Tipo",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 90,
                   .list = "Arquivo para Importação=1;Integração Fiscal=2",
                   .required = true,
                   .defaultValue = "1"});
  params.AddParam({.alias = "pTrocarSerie",
                   .caption = "Mudar Série",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 100,
                   .list = "Não=0;Sim=1",
                   .required = true,
                   .defaultValue = "0"});
  params.AddParam({.alias = "pNovaSerie", .caption = "Série a Exportar", .position = 110, .required = true});
  params.AddParam({.alias = "pSomenteRetencao",
                   .caption = "Somentes Notas Fiscais com Retenção",
                   .kind = TnTipoParam::ntpCheck,
                   .position = 120,
                   .dictionary = "DICSIMNAO",
                   .required = true,
                   .defaultValue = "1"});
  params.AddParam({.alias = "pArqDestinoNota",
                   .caption = "Pasta Destino",
                   .position = 130,
                   .dictionary = "DICDIRETORIO",
                   .required = true});
  // Our own: the ISS answers of a run without a screen, one "field=value" per line.
  params.AddParam({.alias = "pArquivoISS",
                   .caption = "Arquivo de Respostas do ISS",
                   .position = 140,
                   .dictionary = "DICARQUIVOABRIR",
                   .visible = false});
  npqPowerParam.Param(QStringLiteral("pCSTISS")).SetOnButtonClick([this](TnpqParamItem&) { DoCstIssButtonClick(); });
  // A value set without the form (a headless run's) adjusts the dependants too.
  npqPowerParam.addObserver([this](TnpqParamItem& item) {
    if (FAjustando) return;
    for (const char* a : {"pTipo", "pTrocarSerie", "GerarItensNota"})
      if (Alias(item, a)) Ajustar(a);
  });
  Ajustar(nullptr);
}

QString TZuliDPExportFinFiscal::Texto(const char* alias) const {
  const TnpqParamItem* p = npqPowerParam.ParamUnCheck(QLatin1String(alias));
  return p ? p->GetAsString().trimmed() : QString();
}

// Each switch enables and requires exactly the parameters that depend on it.
void TZuliDPExportFinFiscal::Ajustar(const char* origem) {
  FAjustando = true;
  const auto fim = qScopeGuard([this] { FAjustando = false; });
  const auto regra = [&](const char* chave, const char* valor, std::initializer_list<const char*> dependentes) {
    if (origem && qstricmp(origem, chave) != 0) return;
    const bool ligado = Texto(chave) == QLatin1String(valor);
    for (const char* d : dependentes) {
      npqPowerParam.EdEnabledField(QLatin1String(d), ligado);
      npqPowerParam.EdRequiredField(QLatin1String(d), ligado);
    }
  };
  regra("pTipo", "1", {"pArqDestinoNota"});
  regra("pTrocarSerie", "1", {"pNovaSerie"});
  regra("GerarItensNota", "1", {"pDetalharPisCofins", "pCSTISS"});
}

void TZuliDPExportFinFiscal::npqPowerParamParamChange(TnpqParamItem& item) {
  TnDMPowerParam::npqPowerParamParamChange(item);
  for (const char* a : {"pTipo", "pTrocarSerie", "GerarItensNota"})
    if (Alias(item, a)) Ajustar(a);
}

void TZuliDPExportFinFiscal::DoCstIssButtonClick() {
  // The fiscal module's chooser, when it is loaded.
  if (!FindClassInfo(QStringLiteral("TJureSelecionarCstImposto"))) {
    Ndialogs::nShowMessage(Vdconsts::text("ZuliSFiscalSemSeletorCst"));
    return;
  }
  DMPtr<> dm = CriarDMNovo(QStringLiteral("TJureSelecionarCstImposto"));
  QString codigo;
  QMetaObject::invokeMethod(dm.get(), "SelecionarCstImposto", Q_RETURN_ARG(QString, codigo), Q_ARG(int, 2),
                            Q_ARG(QString, QString()), Q_ARG(QDate, QDate()));
  if (!codigo.isEmpty()) Param(QStringLiteral("pCSTISS")).SetAsString(codigo);
}

void TZuliDPExportFinFiscal::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  Ajustar(nullptr);
  const bool arquivo = Texto("pTipo") == QLatin1String("1");
  for (const char* alias : {"pNaturezaAVista", "pNaturezaAPrazo"}) {
    const int n = static_cast<int>(Texto(alias).size());
    if (!(n == 4 || n == (arquivo ? 6 : 7)))
      throw EnParam(QLatin1String(alias), Vdconsts::text("ZuliSFiscalNaturezaInvalida"));
  }
  FDataInicial = Param(QStringLiteral("pDataInicial")).GetAsDate();
  FDataFinal = Param(QStringLiteral("pDataFinal")).GetAsDate();
  if (FDataInicial.isValid() && FDataFinal.isValid() && FDataInicial > FDataFinal)
    throw EnParam(QStringLiteral("pDataInicial"), Vdconsts::text("ZuliSFiscalPeriodoInvertido"));
  FSerieNS = Texto("pSerieNS");
  FCodigoEscrit = static_cast<int>(Param(QStringLiteral("pCodigoEscrit")).GetAsInteger());
  FNaturezas.aVista = Texto("pNaturezaAVista").toLongLong();
  FNaturezas.aPrazo = Texto("pNaturezaAPrazo").toLongLong();
  FTrocarSerie = Texto("pTrocarSerie").toInt() == 1;
  FNovaSerie = Param(QStringLiteral("pNovaSerie")).GetAsString();
  LerRespostasISS();
}

// One "code=value" per line (";" also separates); blank lines are skipped,
// anything else refuses the parameter naming the line.
void TZuliDPExportFinFiscal::LerRespostasISS() {
  FRespostasISS.clear();
  const QString caminho = Texto("pArquivoISS");
  if (caminho.isEmpty()) return;
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly))
    throw EnParam(QStringLiteral("pArquivoISS"), Vdconsts::text("ZuliSFiscalArquivoISSNaoAbre", caminho));
  if (f.size() > 1024 * 1024)
    throw EnParam(QStringLiteral("pArquivoISS"), Vdconsts::text("ZuliSFiscalArquivoISSLinha", 0, caminho));
  const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
  for (int i = 0; i < linhas.size(); ++i) {
    const QString l = linhas[i].trimmed();
    if (l.isEmpty()) continue;
    const int sep = l.indexOf(QRegularExpression(QStringLiteral("[=;]")));
    bool ok = false;
    const int codigo = sep > 0 ? l.left(sep).trimmed().toInt(&ok) : 0;
    const QString valor = sep > 0 ? l.mid(sep + 1).trimmed() : QString();
    if (!ok || codigo <= 0 || valor.size() > 25)
      throw EnParam(QStringLiteral("pArquivoISS"), Vdconsts::text("ZuliSFiscalArquivoISSLinha", i + 1, caminho));
    if (!valor.isEmpty()) FRespostasISS.emplace_back(codigo, valor);
  }
}

std::vector<std::pair<int, QString>> TZuliDPExportFinFiscal::PedirValoresISS(int tipoCadastro, int empresa, int estab,
                                                                             const QString& titulo) {
  const QString classe = QStringLiteral("TJureServicosISS");
  if (dynamic_cast<HeadlessUi*>(&UiService::current()) || !FindClassInfo(classe)) return {};
  DMPtr<> servico = CriarDMNovo(classe);
  QVariantList campos;
  QMetaObject::invokeMethod(servico.get(), "CriarCamposISS", Q_RETURN_ARG(QVariantList, campos), Q_ARG(int, empresa),
                            Q_ARG(int, estab), Q_ARG(int, tipoCadastro), Q_ARG(bool, false), Q_ARG(bool, false));
  if (campos.isEmpty()) return {};
  QVariantList respostas;
  QMetaObject::invokeMethod(servico.get(), "PedirValoresISS", Q_RETURN_ARG(QVariantList, respostas),
                            Q_ARG(int, tipoCadastro), Q_ARG(QVariantList, campos), Q_ARG(QVariantList, QVariantList()),
                            Q_ARG(bool, false), Q_ARG(QString, titulo));
  std::vector<std::pair<int, QString>> valores;
  for (int i = 0; i < campos.size() && i < respostas.size(); ++i) {
    const QString v = respostas[i].toString();
    if (!v.trimmed().isEmpty()) valores.emplace_back(campos[i].toMap().value(QStringLiteral("CodigoCampo")).toInt(), v);
  }
  return valores;
}

void TZuliDPExportFinFiscal::RegistrarErro(const QString& texto) {
  FListaErro << texto;
  FPossuiErro = true;
}

void TZuliDPExportFinFiscal::Executar() {
  TnDMPowerParam::Executar();
  ValidarDado();
  FPossuiErro = false;
  FListaErro.clear();
  FGerarItensNota = Texto("GerarItensNota") == QLatin1String("1");
  FNaturezas.tabelas.clear();
  FArquivos.clear();
  const auto liberar = qScopeGuard([this] {
    FNotas.clear();
    FCursor.reset();
    FPendente.reset();
    FModelo.reset();
    FTotais.clear();
    FEstabEscrit.reset();
  });
  if (!GerarEscritorio()) {
    Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalSemEstab"));
    return;
  }
  const QString movimento = Texto("pMovimento");
  const bool integracao = Texto("pTipo") == QLatin1String("2");
  if (integracao && movimento.contains(u'2')) ValidarNaturezasEscrit();
  if (integracao)
    PrepararNotasIntegracao();
  else
    GerarNotasFiscais();
  GerarValoresRessarcDescNotas();
  if (integracao ? FLinhasIntegracao == 0 : FNotas.empty()) {
    Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalSemNotas"));
    return;
  }
  if (!integracao)
    ExportarArquivo();
  else
    IntegracaoFiscal();
}

bool TZuliDPExportFinFiscal::GerarEscritorio() {
  FNaturezas.saoBento = false;
  FNaturezas.floripa = false;
  QSqlQuery q = nDMConexao().ExecuteQuery(QLatin1String(kSqlEscritorio), {FCodigoEscrit});
  if (!q.next()) {
    FEstabEscrit.reset();
    return false;
  }
  FEstabEscrit = q.record();
  return true;
}

QString TZuliDPExportFinFiscal::SqlNotas(QVariantList& binds, const QString& condicao, bool ordenar,
                                         bool integracao) const {
  QString sql = QLatin1String(kSqlNotas);
  // The texts only the files print stay out of the integration's rows, in
  // their places: a year's rows are sorted and read with them otherwise.
  if (integracao)
    for (const char* c : kSoArquivo) {
      const QString coluna = QLatin1String(c);
      sql.replace(coluna + u',',
                  QStringLiteral("cast(null as varchar(1)) %1,").arg(coluna.mid(coluna.indexOf(u'.') + 1)));
    }
  binds = {FCodigoEscrit};
  if (!FSerieNS.isEmpty()) {
    sql += QStringLiteral(" AND SN.SERIENS = ?");
    binds << FSerieNS;
  }
  if (FDataInicial.isValid() || FDataFinal.isValid()) {
    sql += QStringLiteral(" and sn.DATAEMISSAONS between ? and ?");
    binds << (FDataInicial.isValid() ? FDataInicial : QDate(1900, 1, 1))
          << (FDataFinal.isValid() ? FDataFinal : QDate(9999, 12, 31));
  }
  sql += condicao;
  if (ordenar) sql += QStringLiteral(" order by 2,3, sni.SEQSERVNOTAITEM");
  return sql;
}

void TZuliDPExportFinFiscal::GerarNotasFiscais() {
  QVariantList binds;
  QSqlQuery q = nDMConexao().ExecuteQuery(SqlNotas(binds, QString(), true), binds);
  FNotas.clear();
  while (q.next()) FNotas.push_back(q.record());
  RemoverClientesSemEndereco();
}

void TZuliDPExportFinFiscal::RemoverClientesSemEndereco() {
  std::vector<QSqlRecord> ficam, sem;
  for (const QSqlRecord& r : FNotas)
    (r.value(QStringLiteral("CODIGOMUNICCLIENTE")).isNull() ? sem : ficam).push_back(r);
  FNotas = std::move(ficam);
  ListarClientesSemEndereco(sem);
}

void TZuliDPExportFinFiscal::ListarClientesSemEndereco(const std::vector<QSqlRecord>& linhas) {
  QStringList lista;
  for (const QSqlRecord& r : linhas) {
    const QString item = r.value(QStringLiteral("CODIGOCLIENTE")).toString() + QStringLiteral(" - ") +
                         r.value(QStringLiteral("RAZAOSOCIALCLIENTE")).toString();
    // A client with several rows is listed once.
    if (!lista.contains(item)) lista << item;
  }
  if (lista.isEmpty()) return;
  MessageNode* no = MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSFiscalClientesSemEndereco"));
  for (const QString& item : lista) MsgTree(TnTipoMensagem::ntMsgAviso, item, no);
}

// The integration counts its rows and lists the clients without address
// here; the rows themselves are read a slice at a time by the builders.
void TZuliDPExportFinFiscal::PrepararNotasIntegracao() {
  FNotas.clear();
  QVariantList binds;
  std::vector<QSqlRecord> sem;
  QSqlQuery q =
      nDMConexao().ExecuteQuery(SqlNotas(binds, QStringLiteral(" and cl.CODIGOMUNIC is null"), true, true), binds);
  while (q.next()) sem.push_back(q.record());
  ListarClientesSemEndereco(sem);
  const QString sql = SqlNotas(binds, QStringLiteral(" and cl.CODIGOMUNIC is not null"), false, true);
  QSqlQuery c = nDMConexao().ExecuteQuery(
      QStringLiteral("select count(*)") + sql.mid(sql.indexOf(QLatin1String(" from SERVICONOTA"))), binds);
  FLinhasIntegracao = c.next() ? c.value(0).toInt() : 0;
}

void TZuliDPExportFinFiscal::AbrirNotas() {
  FNotas.clear();
  FPendente.reset();
  FModelo.reset();
  QVariantList binds;
  FCursor =
      nDMConexao().ExecuteQuery(SqlNotas(binds, QStringLiteral(" and cl.CODIGOMUNIC is not null"), true, true), binds);
}

bool TZuliDPExportFinFiscal::ProximoLote() {
  FNotas.clear();
  if (!FCursor) return false;
  const auto mesma = [](const QSqlRecord& a, const QSqlRecord& b) {
    return a.value(0) == b.value(0) && a.value(1) == b.value(1) && a.value(2) == b.value(2);
  };
  int notas = 0;
  while (true) {
    QSqlRecord r;
    if (FPendente) {
      r = std::move(*FPendente);
      FPendente.reset();
    } else {
      if (!FCursor->next()) {
        FCursor.reset();
        break;
      }
      // The rows share one set of fields: each keeps only its values.
      if (!FModelo) FModelo = FCursor->record();
      r = *FModelo;
      for (int i = 0; i < r.count(); ++i) r.setValue(i, FCursor->value(i));
    }
    if (FNotas.empty() || !mesma(FNotas.back(), r)) {
      if (notas == std::max(FNotasPorLote, 1)) {
        FPendente = std::move(r);
        break;
      }
      ++notas;
    }
    FNotas.push_back(std::move(r));
  }
  return !FNotas.empty();
}

void TZuliDPExportFinFiscal::GerarValoresRessarcDescNotas() {
  QString sql = QLatin1String(kSqlTotais);
  QVariantList binds{FCodigoEscrit};
  if (!FSerieNS.isEmpty()) {
    sql += QStringLiteral(" AND SN.SERIENS = ?");
    binds << FSerieNS;
  }
  if (FDataInicial.isValid() || FDataFinal.isValid()) {
    sql += QStringLiteral(" and sn.DATAEMISSAONS between ? and ? ");
    binds << (FDataInicial.isValid() ? FDataInicial : QDate(1900, 1, 1))
          << (FDataFinal.isValid() ? FDataFinal : QDate(9999, 12, 31));
  }
  sql += QStringLiteral(
      " GROUP BY SN.SERIENS, SN.NUMERONS, SE.TIPOSERVICO ORDER BY SN.SERIENS, SN.NUMERONS, SE.TIPOSERVICO");
  QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
  FTotais.clear();
  while (q.next())
    FTotais.try_emplace({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()},
                        Decimal::fromVariant(q.value(3)));
}

std::optional<Decimal> TZuliDPExportFinFiscal::Total(const QString& serie, int numero, int tipo) const {
  const auto it = FTotais.find({serie, numero, tipo});
  if (it == FTotais.end()) return std::nullopt;
  return it->second;
}

QString TZuliDPExportFinFiscal::MontarListaNaturezas(int movimento) {
  const auto lista = [](std::initializer_list<qint64> codigos) {
    QStringList s;
    for (qint64 c : codigos) s << QString::number(c);
    return u'(' + s.join(u',') + u')';
  };
  if (movimento != 1 && FEstabEscrit) {
    const QString uf = FEstabEscrit->value(QStringLiteral("SIGLAESTADO")).toString().trimmed();
    const int municipio = FEstabEscrit->value(QStringLiteral("CODIGOMUNIC")).toInt();
    if (uf == QLatin1String("SC") && (municipio == 88 || municipio == 237)) {
      (municipio == 88 ? FNaturezas.floripa : FNaturezas.saoBento) = true;
      QStringList s;
      for (qint64 c : kNaturezasProprias) s << QString::number(c);
      return u'(' + s.join(u',') + u')';
    }
  }
  return lista({FNaturezas.aVista, FNaturezas.aPrazo});
}

void TZuliDPExportFinFiscal::ValidarNaturezasEscrit() {
  if (!FEstabEscrit) return;
  // The list holds integers this process built; the company and establishment are bound.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOTABCTBFISVLRCONTABIL from CFOP"
                     " where CODIGOEMPRESA = ? and CODIGOESTAB = ? and CODIGOCFOP in ") +
          MontarListaNaturezas(2),
      {FEstabEscrit->value(QStringLiteral("CODIGOEMPRESA")), FEstabEscrit->value(QStringLiteral("CODIGOESTAB"))});
  while (q.next())
    FNaturezas.tabelas.push_back(
        {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toLongLong(), q.value(3).toLongLong()});
}

QString TZuliDPExportFinFiscal::PegarSerieNota(const QSqlRecord& linha) const {
  return FTrocarSerie ? FNovaSerie : linha.value(QStringLiteral("SERIENS")).toString();
}

bool TZuliDPExportFinFiscal::NotaNaoCancelada(const QSqlRecord& linha) const {
  const QString c = linha.value(QStringLiteral("CANCELADANS")).toString().trimmed();
  return c.isEmpty() || c == QLatin1String("0");
}

namespace {

bool ViolaChaveUnica(const QString& texto) {
  return texto.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive);
}

}  // namespace

// The link is written at once, as the person is: held to the run's end, the
// same finance record in another run's invoices would wait for this run.
void TZuliDPExportFinFiscal::LigarPessoa(int pessoa, int pessoaFin) {
  FConjunto.pessoasFinanceiro.emplace_back(pessoa, pessoaFin);
  try {
    nDMConexao().ExecuteDirect(QStringLiteral("update PESSOAFINANCEIRO set CODIGOPESSOA = ? where CODIGOPESSOAFIN = ?"
                                              " and CODIGOPESSOA is distinct from ?"),
                               {pessoa, pessoaFin, pessoa});
  } catch (const EFalhaBanco&) {
    throw;
  } catch (const EBancoDados& e) {
    // Another program linked the record that moment: its person stands, and so does this one.
    if (!EhConflitoDeGravacao(e.ErroBanco())) throw;
  }
}

int TZuliDPExportFinFiscal::InserirPessoa(int codigoPessoaFin, bool cliente) {
  QSqlQuery q = nDMConexao().ExecuteQuery(
      cliente
          ? QStringLiteral(
                "select RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL, LOGRADCLIENTE, ENDERECOCLIENTE, NUMENDERCLIENTE,"
                " COMPLENDERCLIENTE, BAIRROENDERCLIENTE, SIGLAESTADO, CODIGOMUNIC, CEPENDERCLIENTE, DDDFONECLIENTE,"
                " NUMEROFONECLIENTE, PRODUTRURAL, INSCRPROD, INSCRESTAD, EMAILCLIENTE, PAGINAINTERNETCLIENTE"
                " from CLIENTE where CODIGOCLIENTE = ?")
          : QStringLiteral(
                "select PF.NOME, PF.TIPOINSCFEDERAL, PF.INSCFEDERAL, VE.DSTIPOLOGRADORO, VE.NOMELOGRADORO,"
                " PE.NRENDERECO, VE.COMPLEMENTO, VE.NOMEBAIRRO, VE.SIGLAESTADO, MU.CODIGOMUNIC, VE.CEP,"
                " cast(null as varchar(4)), cast(null as varchar(15)), 0, cast('' as varchar(1)),"
                " cast('000.000.000' as varchar(11)), cast('' as varchar(1)), cast('' as varchar(1))"
                " from PESSOAFINANCEIRO PF left join PESSOAENDERECO PE on PE.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN"
                " and PE.PADRAO = 1 left join VENDERECO VE on VE.CODIGOENDERECO = PE.CODIGOENDERECO left join"
                " MUNICIPIO MU on MU.CODIGOMUNICIPIO = VE.CODIGOMUNICIPIO where PF.CODIGOPESSOAFIN = ?"),
      {codigoPessoaFin});
  if (!q.next() || q.value(8).isNull() || q.value(8).toString().trimmed().isEmpty())
    throw Error(Vdconsts::text("ZuliSFiscalPessoaSemEndereco", codigoPessoaFin,
                               q.isValid() ? q.value(0).toString() : QString()));
  QVariantList valores;
  for (int i = 0; i < 18; ++i) valores << q.value(i);
  // The code is drawn at the write; only another program taking it meanwhile is retried.
  for (int tentativa = 0;; ++tentativa) {
    const int codigo = static_cast<int>(
        nDMSQLDataSet().ReservarProximoCodigo(QStringLiteral("PESSOA"), QStringLiteral("CODIGOPESSOA"), {}));
    try {
      QVariantList binds{codigo};
      binds << valores;
      nDMConexao().ExecuteDirect(
          QStringLiteral(
              "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, LOGRADPESSOA, ENDERECOPESSOA,"
              " NUMENDERPESSOA, COMPLENDERPESSOA, BAIRROENDERPESSOA, SIGLAESTADO, CODIGOMUNIC, CEPENDERPESSOA,"
              " DDDFONE, NUMEROFONE, PRODUTRURAL, INSCRPROD, INSCRESTAD, EMAIL, PAGINAINTERNET, SEQUENCIA,"
              " TIPOFORNECEDOR, ALIQSIMPLESNACIONAL) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
              " ?, 0, 0, 0)"),
          binds);
      LigarPessoa(codigo, codigoPessoaFin);
      return codigo;
    } catch (const EFalhaBanco&) {
      throw;
    } catch (const EBancoDados& e) {
      // The message is the translated one: the server's text tells a taken key.
      if (tentativa >= 10 || !ViolaChaveUnica(e.ErroBanco())) throw;
    }
  }
}

TZuliDPExportFinFiscal::~TZuliDPExportFinFiscal() = default;

// A closed slice goes to the database at once; what fails there cancels the run.
void TZuliDPExportFinFiscal::FecharLote() {
  if (!FGravacao) return;
  try {
    FGravacao->Gravar(FConjunto);
  } catch (const std::exception& e) {
    throw Error(Vdconsts::text("ZuliSFiscalProcessoCancelado") + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
  }
}

void TZuliDPExportFinFiscal::IntegracaoFiscal() {
  const QString movimento = Texto("pMovimento");
  GetProgresso().ConfigurarProgressoTotal(FLinhasIntegracao, QStringLiteral("Processando..."));
  // Whatever a builder left, the run ends without it; an unfinished write is undone.
  const auto limpar = qScopeGuard([this] {
    FConjunto.Limpar();
    FGravacao.reset();
  });
  try {
    FGravacao = zuli::fiscal::NovaGravacaoFiscal([this](const QString& erro) { RegistrarErro(erro); });
  } catch (const std::exception& e) {
    throw Error(Vdconsts::text("ZuliSFiscalProcessoCancelado") + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
  }
  // Each builder opens its movement's datasets, rows or not.
  if (movimento.contains(u'1')) {
    FConjunto.Abrir(QStringLiteral("LCTOFISENT"));
    if (Construtor) Construtor(*this, 1);
  }
  if (movimento.contains(u'2')) {
    FConjunto.Abrir(QStringLiteral("LCTOFISSAI"));
    if (Construtor) Construtor(*this, 2);
  }
  GravarConjunto();
}

void TZuliDPExportFinFiscal::GravarConjunto() {
  zuli::fiscal::GravacaoFiscal& g = *FGravacao;
  try {
    GetProgresso().ConfigurarProgressoTotal(1, QStringLiteral("Gravando Lançamentos..."));
    g.Gravar(FConjunto);
    GetProgresso().IncProgressoTotal();
    if (FPossuiErro) {
      g.Desfazer();
      MostrarErros();
      return;
    }
    g.Confirmar();
  } catch (const std::exception& e) {
    throw Error(Vdconsts::text("ZuliSFiscalProcessoCancelado") + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
  }
  if (FConjunto.Aberta(QStringLiteral("LCTOFISSAI")))
    Msg(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSFiscalGeradosSaidas") + QString::number(g.Saidas()));
  if (FConjunto.Aberta(QStringLiteral("LCTOFISENT")))
    Msg(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSFiscalGeradosEntradas") + QString::number(g.Entradas()));
}

void TZuliDPExportFinFiscal::MostrarErros() {
  MessageNode* no = MsgTree(TnTipoMensagem::ntMsgErro, QStringLiteral("Escritório %1").arg(FCodigoEscrit));
  for (const QString& e : FListaErro) MsgTree(TnTipoMensagem::ntMsgErro, e, no);
  if (!FListaErro.isEmpty()) {
    Msg(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSFiscalRegistrosComErro"));
    Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalNadaGravado"));
  }
}

static const ClassRegistrar registro({
    .name = "TZuliDPExportFinFiscal",
    .kind = "DP",
    .create = fabrica<TZuliDPExportFinFiscal>,
    .menus = {{.category = zuli::menu::Arquivos110,
               .caption = "Exportação/Integração Financeiro para Fiscal",
               .index = 1,
               .modules = {Modulo::Zuli}}},
});
