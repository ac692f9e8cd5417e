#include "ZuliDPPreviaCliente.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/session.h>
#include <platform/ui_service.h>
#include <platform/parametros_periodo.h>

#include <QScopeGuard>

#include "ZuliPkMenus.h"

using namespace platform;

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const std::pair<const char*, const char*> kInformacoes[] = {{"pInfoCliente", "Cliente"},
                                                            {"pInfoCobrador", "Cobrador"},
                                                            {"pInfoDiasVencimento", "Dias Vencimento"},
                                                            {"pInfoTotalGeral", "Total Geral"}};

Decimal dec(const QVariant& v) { return v.isNull() ? Decimal() : Decimal::fromVariant(v); }

// The chosen offices as bound ranges over `coluna`; empty: every office.
QString filtroEscritorios(const TnpqParamItem& item, const QString& coluna, QVariantList& binds) {
  QStringList partes;
  for (const auto& [de, ate] : item.intervalos()) {
    partes << QStringLiteral("%1 between ? and ?").arg(coluna);
    binds << de << ate;
  }
  return partes.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(partes.join(QStringLiteral(" or ")));
}

QString descricaoGrupo(const QString& origem) {
  return origem.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Serviços Fixos")
                                                                      : QStringLiteral("Serviços Variáveis");
}
QString descricaoOrigem(const QString& origem) {
  return origem.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Fixo")
                                                                      : QStringLiteral("Variável");
}

}  // namespace

TZuliDPPreviaCliente::TZuliDPPreviaCliente() {
  // It only reads.
  FNaoCriarTrans = true;
}

QDate TZuliDPPreviaCliente::DiaCotacao(int tipo, const QDate& base) {
  switch (tipo) {
    case 1:
      return base;
    case 2:
      return QDate(base.year(), base.month(), 1);
    case 7:
      return QDate(base.year(), 1, 1);
    default:
      return {};
  }
}

void TZuliDPPreviaCliente::DataModuleCreate() {
  TnDMPowerParamGrid::DataModuleCreate();
  SetMsgExibir(false);
  SetDBGridOrdenar(false);
  SetDBGridReadOnly(true);
  SetDBGridConfirmaExclusao(false);
  SetPesquisa(false);
  nClientDataSet.setFieldDefs({
      {.name = "Controle", .type = FieldType::String, .size = 1, .label = " "},
      {.name = "Origem", .type = FieldType::String, .size = 1, .visible = false},
      {.name = "CodigoServicoEscrit", .type = FieldType::Integer, .label = "Serviço"},
      {.name = "DescrServicoEscrit", .type = FieldType::String, .size = 50, .label = "Descrição"},
      {.name = "OrigemDescr", .type = FieldType::String, .size = 10, .label = "Origem"},
      {.name = "CodigoEscrit", .type = FieldType::Integer, .label = "Escritório"},
      {.name = "Qtd", .type = FieldType::Decimal, .precision = 18, .scale = 4, .label = "Quantidade"},
      {.name = "ValorUnit", .type = FieldType::Decimal, .precision = 18, .scale = 6, .label = "Valor Unitário"},
      {.name = "ValorTotal", .type = FieldType::Decimal, .precision = 18, .scale = 6, .label = "Valor Total"},
      {.name = "SeqServ", .type = FieldType::Integer, .visible = false},
      {.name = "DataServ", .type = FieldType::Date, .visible = false},
      {.name = "CodigoMoeda", .type = FieldType::Integer, .visible = false},
  });
  nClientDataSet.createDataSet();
  AddAcaoGrade({QStringLiteral("Fechar Grupo"), QStringLiteral("Fecha o grupo de serviços"), QStringLiteral("Alt+Up"),
                [this] { FecharGrupo(); }});
  AddAcaoGrade({QStringLiteral("Abrir Grupo"), QStringLiteral("Abre o grupo de serviços"), QStringLiteral("Alt+Down"),
                [this] { AbrirGrupo(); }});
  AddAcaoGrade({QStringLiteral("Editar Serviço"), QStringLiteral("Abre o cadastro do serviço"),
                QStringLiteral("Ctrl+Return"), [this] { AbrirServicoSelecionado(); }});
  AddAcaoGrade({QStringLiteral("Imprimir"), QStringLiteral("Imprime a prévia"), QStringLiteral("F6"),
                [this] { ImprimirResultado(); }});
}

void TZuliDPPreviaCliente::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  using K = TnTipoParam;
  params.AddParam({.alias = "pCodigoCliente",
                   .caption = "Cliente",
                   .kind = K::ntpInteiro,
                   .position = 1,
                   .dictionary = "CODIGOCLIENTE",
                   .lookupClass = "THiroDCCliente"});
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = K::ntpMultiSelecao,
                   .position = 2,
                   .dictionary = "CODIGOESCRIT",
                   .lookupClass = "TDabuDCEscritorio",
                   .required = true});
  AddParamsPeriodo(params, 3, 4);
  params.AddParam({.alias = "pDataBase",
                   .caption = "Data Base",
                   .kind = K::ntpData,
                   .position = 5,
                   .dictionary = "DICDATA",
                   .required = true});
  params.AddParam({.alias = "pMostrarEscritorio",
                   .caption = "Mostrar Escritório",
                   .kind = K::ntpCheck,
                   .position = 6,
                   .dictionary = "DICSIMNAO",
                   .required = true,
                   .defaultValue = "0"});
  params.AddParam({.alias = "pSepararServicos",
                   .caption = "Separar Serviços Fixos dos Variáveis",
                   .kind = K::ntpCheck,
                   .position = 7,
                   .dictionary = "DICSIMNAO",
                   .required = true,
                   .defaultValue = "0"});
  params.AddParam({.alias = "pMostarOrigem",
                   .caption = "Mostrar Origem dos Serviços",
                   .kind = K::ntpCheck,
                   .position = 8,
                   .dictionary = "DICSIMNAO",
                   .required = true,
                   .defaultValue = "0"});
  // The header the run fills, shown under the parameters.
  int posicao = 20;
  for (const auto& [alias, caption] : kInformacoes)
    params.AddParam({.alias = alias,
                     .caption = caption,
                     .position = posicao++,
                     .group = "Informações Prévias do Cliente",
                     .readOnly = true});
}

void TZuliDPPreviaCliente::npqPowerParamParamChange(TnpqParamItem& item) {
  TnDMPowerParamGrid::npqPowerParamParamChange(item);
  if (item.alias().compare(QLatin1String("pSepararServicos"), Qt::CaseInsensitive) != 0) return;
  TnpqParamItem& origem = Param("pMostarOrigem");
  const bool separar = item.GetAsString() != QLatin1String("0");
  origem.SetEnabled(separar);
  origem.SetRequired(separar);
  if (!separar) origem.SetAsString(QStringLiteral("0"));
}

void TZuliDPPreviaCliente::ValidarDado() {
  TnDMPowerParamGrid::ValidarDado();
  for (const char* alias : {"pDataInicial", "pDataFinal", "pDataBase"})
    if (!Param(alias).GetAsDate().isValid())
      throw EnParam(QString::fromLatin1(alias), QStringLiteral("Informe %1.").arg(Param(alias).titulo()));
  if (Param("pDataInicial").GetAsDate() > Param("pDataFinal").GetAsDate())
    throw EnParam(QStringLiteral("pDataFinal"), QStringLiteral("A data final não pode anteceder a data inicial."));
}

Decimal TZuliDPPreviaCliente::PegarCotacao(int moeda) const {
  if (moeda == 0) return Decimal(1);
  const QVariant tipo = nDMSQLDataSet().PegarValorCampo(QStringLiteral("MOEDA"), QStringLiteral("TIPOCOTACAO"),
                                                        QStringLiteral("CODIGOMOEDA = ?"), {moeda});
  const QDate dia = DiaCotacao(tipo.isNull() ? 0 : tipo.toInt(), FDataBase);
  if (!dia.isValid()) return Decimal(1);
  const QVariant cotacao =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("COTACAO"), QStringLiteral("VALORCOTACAO"),
                                      QStringLiteral("CODIGOMOEDA = ? and DATACOTACAO = ?"), {moeda, dia});
  return cotacao.isNull() ? Decimal(1) : Decimal::fromVariant(cotacao);
}

int TZuliDPPreviaCliente::SinalDoServico(int servico) const {
  const QVariant tipo = nDMSQLDataSet().PegarValorCampo(QStringLiteral("SERVICOESCRIT"), QStringLiteral("TIPOSERVICO"),
                                                        QStringLiteral("CODIGOSERVICOESCRIT = ?"), {servico});
  if (tipo.isNull()) return 0;
  return tipo.toInt() < 0 ? -1 : 1;
}

void TZuliDPPreviaCliente::CarregarDadosCliente() {
  FCabecalho = {};
  const TnpqParamItem& escrit = Param("pCodigoEscrit");
  bool unico = false;
  const int escritorio = escrit.GetAsString().trimmed().toInt(&unico);
  std::optional<QVariantList> linha;
  if (unico)
    linha = nDMConexao().PrimeiraLinha(
        QStringLiteral(
            "select C.RAZAOSOCIALCLIENTE, SC.CODIGOCAIXACONTA, CC.DESCRCAIXACONTA, SC.DIAVCTO from CLIENTE C "
            "join SERVICOCONTRATO SC on SC.CODIGOCLIENTE = C.CODIGOCLIENTE and SC.CODIGOESCRIT = ? "
            "left join CAIXACONTA CC on CC.CODIGOCAIXACONTA = SC.CODIGOCAIXACONTA where C.CODIGOCLIENTE = ?"),
        {escritorio, FCodigoCliente});
  else
    linha = nDMConexao().PrimeiraLinha(
        QStringLiteral("select C.RAZAOSOCIALCLIENTE, C.CODIGOCAIXACONTA, CC.DESCRCAIXACONTA, C.DIAVCTO from CLIENTE C "
                       "left join CAIXACONTA CC on CC.CODIGOCAIXACONTA = C.CODIGOCAIXACONTA where C.CODIGOCLIENTE = ?"),
        {FCodigoCliente});
  const QVariantList v = linha.value_or(QVariantList{QVariant(), QVariant(), QVariant(), QVariant()});
  FCabecalho.cliente = QStringLiteral("%1 %2").arg(FCodigoCliente).arg(v.value(0).toString().trimmed());
  FCabecalho.cobrador = v.value(1).isNull()
                            ? QStringLiteral(" ")
                            : QStringLiteral("%1 %2").arg(v.value(1).toInt()).arg(v.value(2).toString().trimmed());
  FCabecalho.diasVencimento = QStringLiteral("%1").arg(v.value(3).toInt(), 2, 10, QLatin1Char('0'));
}

void TZuliDPPreviaCliente::Executar() {
  TnDMPowerParamGrid::Executar();
  FSepararServicos = Param("pSepararServicos").GetAsString() == QLatin1String("1");
  bool ok = false;
  FCodigoCliente = Param("pCodigoCliente").GetAsString().trimmed().toInt(&ok);
  if (!ok) FCodigoCliente = -1;
  FDataInicial = Param("pDataInicial").GetAsDate();
  FDataFinal = Param("pDataFinal").GetAsDate();
  FDataBase = Param("pDataBase").GetAsDate();
  // A failed or empty run leaves no header or rows of an earlier one.
  FTotalGeral = Decimal();
  FCabecalho = {};
  nClientDataSet.emptyDataSet();
  cdsServicos.reset();
  MostrarCabecalho();

  // Every chosen office's billing limits bind a user without dirLctoFatur; a
  // missing end is no end.
  const Session& sessao = Session::current();
  if (sessao.logado() && sessao.PegarDireito(QStringLiteral("dirLctoFatur")) != QLatin1Char('8')) {
    QVariantList binds;
    const QString filtro = filtroEscritorios(Param("pCodigoEscrit"), QStringLiteral("CODIGOESCRIT"), binds);
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select CODIGOESCRIT, DATAINICIALFATUSU, DATAFINALFATUSU from ESCRITORIO where 0 = 0%1")
            .arg(filtro),
        binds);
    while (q.next()) {
      const QVariant inicio = q.value(1), fim = q.value(2);
      if (inicio.isNull()) throw Error(Vdconsts::text("ZuliSPeriodoFatUsuNaoEspecificado"));
      if (FDataInicial < inicio.toDate() || (!fim.isNull() && fim.toDate() < FDataFinal))
        throw Error(Vdconsts::text("SekoSDataLctoForaDoLimiteUsu", inicio.toDate().toString(kFormatoData),
                                   fim.isNull() ? QStringLiteral("-") : fim.toDate().toString(kFormatoData)));
    }
  }

  QVariantList bindsFixo, bindsVar;
  const QString filtroFixo = filtroEscritorios(Param("pCodigoEscrit"), QStringLiteral("SF.CODIGOESCRIT"), bindsFixo);
  const QString filtroVar = filtroEscritorios(Param("pCodigoEscrit"), QStringLiteral("SV.CODIGOESCRIT"), bindsVar);
  const QString sql =
      QStringLiteral(
          "select cast('F' as char(1)) ORIGEM, SF.CODIGOSERVICOESCRIT, SE.DESCRSERVICOESCRIT, SF.CODIGOESCRIT, "
          "cast(1 as numeric(14,2)) QTD, SF.CODIGOMOEDA, SF.VALORSERVICOFIXO VALORUNIT, SF.VALORSERVICOFIXO "
          "VALORTOTAL, "
          "SF.COMPETINICIALVALID DATASERV, cast(0 as smallint) SEQSERV from SERVICOFIXO SF join SERVICOESCRIT SE on "
          "SE.CODIGOSERVICOESCRIT = SF.CODIGOSERVICOESCRIT where SF.CODIGOCLIENTE = ? and SF.COMPETINICIALVALID <= ? "
          "and (SF.COMPETFINALVALID >= ? or SF.COMPETFINALVALID is null)%1 "
          "union all "
          "select cast('V' as char(1)), SV.CODIGOSERVICOESCRIT, SE.DESCRSERVICOESCRIT, SV.CODIGOESCRIT, "
          "SV.QTDADESERVVAR, cast(0 as smallint), SV.VALORUNITSERVVAR, SV.VALORTOTALSERVVAR, SV.DATASERVVAR, "
          "SV.SEQSERVVAR from SERVICOVARIAVEL SV join SERVICOESCRIT SE on SE.CODIGOSERVICOESCRIT = "
          "SV.CODIGOSERVICOESCRIT where SV.DATASERVVAR between ? and ? and SV.CODIGOCLIENTE = ? and SV.SERIENS is "
          "null and SV.NUMERONS is null%2 order by %3")
          .arg(filtroFixo, filtroVar, FSepararServicos ? QStringLiteral("1, 2, 9, 10") : QStringLiteral("2, 1, 9, 10"));
  cdsServicos =
      nDMConexao().ExecuteQueryView(sql, QVariantList{FCodigoCliente, FDataFinal, FDataInicial} + bindsFixo +
                                             QVariantList{FDataInicial, FDataFinal, FCodigoCliente} + bindsVar);
  if (cdsServicos->isEmpty()) return;

  CarregarDadosCliente();
  Dataset& s = *cdsServicos;
  nClientDataSet.disableControls();
  const auto reativar = qScopeGuard([this] {
    nClientDataSet.enableControls();
    nClientDataSet.first();
    MostrarCabecalho();
  });
  QString grupo;
  for (s.first(); !s.eof(); s.next()) {
    const QString origem = s.field(0).asString().trimmed();
    const Decimal taxa = PegarCotacao(int(s.field(5).asInteger()));
    if (FSepararServicos && origem.compare(grupo, Qt::CaseInsensitive) != 0) {
      AdicionarGrupo(origem);
      grupo = origem;
    }
    nClientDataSet.append();
    AdicionarLinha(s, taxa);
    const int sinal = SinalDoServico(int(s.field(1).asInteger()));
    const Decimal total = nClientDataSet["ValorTotal"].asDecimal();
    if (sinal > 0) FTotalGeral += total;
    if (sinal < 0) FTotalGeral -= total;
  }
}

void TZuliDPPreviaCliente::AdicionarGrupo(const QString& origem) {
  Dataset& d = nClientDataSet;
  d.append();
  d["Controle"].setValue(QStringLiteral("-"));
  d["Origem"].setValue(origem);
  d["DescrServicoEscrit"].setValue(descricaoGrupo(origem));
  d.post();
}

void TZuliDPPreviaCliente::AdicionarLinha(const Dataset& s, const Decimal& taxa) {
  Dataset& d = nClientDataSet;
  const QString origem = s.field(0).asString().trimmed();
  d["Origem"].setValue(origem);
  d["CodigoServicoEscrit"].setValue(s.field(1).value());
  d["DescrServicoEscrit"].setValue(s.field(2).value());
  d["OrigemDescr"].setValue(descricaoOrigem(origem));
  d["CodigoEscrit"].setValue(s.field(3).value());
  d["Qtd"].setValue(dec(s.field(4).value()).toVariant());
  d["CodigoMoeda"].setValue(s.field(5).isNull() ? 0 : s.field(5).asInteger());
  d["ValorUnit"].setValue((dec(s.field(6).value()) * taxa).toVariant());
  d["ValorTotal"].setValue((dec(s.field(7).value()) * taxa).toVariant());
  d["DataServ"].setValue(s.field(8).asDate());
  d["SeqServ"].setValue(s.field(9).value());
  d.post();
}

bool TZuliDPPreviaCliente::EhGrupo(int linha) const {
  const QString c = nClientDataSet.valueAt(linha, nClientDataSet["Controle"].index()).toString().trimmed();
  return c == QLatin1String("-") || c == QLatin1String("+");
}

bool TZuliDPPreviaCliente::FecharGrupo() {
  Dataset& d = nClientDataSet;
  if (!FSepararServicos || d.isEmpty() || d["Controle"].asString() != QLatin1String("-")) return false;
  const QString origem = d["Origem"].asString();
  const int posicao = d.recNo();
  d.edit();
  d["Controle"].setValue(QStringLiteral("+"));
  d.post();
  d.disableControls();
  while (posicao < d.recordCount()) {
    d.setRecNo(posicao + 1);
    if (d["Origem"].asString().compare(origem, Qt::CaseInsensitive) != 0 ||
        !d["Controle"].asString().trimmed().isEmpty())
      break;
    d.remove();
  }
  d.enableControls();
  d.setRecNo(posicao);
  return true;
}

bool TZuliDPPreviaCliente::AbrirGrupo() {
  Dataset& d = nClientDataSet;
  if (!FSepararServicos || d.isEmpty() || !cdsServicos || d["Controle"].asString() != QLatin1String("+")) return false;
  const QString origem = d["Origem"].asString();
  Dataset& s = *cdsServicos;
  for (s.first(); !s.eof() && s.field(0).asString().trimmed().compare(origem, Qt::CaseInsensitive) != 0; s.next()) {
  }
  if (s.eof()) return false;
  const int posicao = d.recNo();
  d.edit();
  d["Controle"].setValue(QStringLiteral("-"));
  d.post();
  d.disableControls();
  int proxima = posicao + 1;
  for (; !s.eof() && s.field(0).asString().trimmed().compare(origem, Qt::CaseInsensitive) == 0; s.next()) {
    if (proxima <= d.recordCount()) {
      d.setRecNo(proxima);
      d.insert();
    } else {
      d.append();
    }
    AdicionarLinha(s, PegarCotacao(int(s.field(5).asInteger())));
    ++proxima;
  }
  d.enableControls();
  d.setRecNo(posicao);
  return true;
}

void TZuliDPPreviaCliente::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  const bool teclado = modifiers & Qt::KeypadModifier;
  const bool alt = (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier);
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier) {
    AbrirServicoSelecionado();
  } else if ((key == Qt::Key_Minus && teclado) || (key == Qt::Key_Up && alt)) {
    if (FecharGrupo()) key = 0;
  } else if ((key == Qt::Key_Plus && teclado) || (key == Qt::Key_Down && alt)) {
    if (AbrirGrupo()) key = 0;
  }
}

void TZuliDPPreviaCliente::nDBGridDblClick() { AbrirServicoSelecionado(); }

void TZuliDPPreviaCliente::AbrirServicoSelecionado() {
  Dataset& d = nClientDataSet;
  if (d.isEmpty() || EhGrupo(d.recNo() - 1)) return;
  const int posicao = d.recNo();
  EditarServico(d["Origem"].asString().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0);
  if (!d.isEmpty()) d.setRecNo(std::min(posicao, d.recordCount()));
}

void TZuliDPPreviaCliente::EditarServico(bool fixo) {
  Dataset& d = nClientDataSet;
  const QVariant escrit = d["CodigoEscrit"].value(), servico = d["CodigoServicoEscrit"].value();
  const QDate data = d["DataServ"].asDate();
  const QVariant seq = d["SeqServ"].value();
  DataModule& dm = CriarDM(fixo ? QStringLiteral("TZuliDMServicoFixo") : QStringLiteral("TZuliDMServicoVariavel"),
                           nullptr, QStringLiteral("_PreviaCliente"));
  const auto liberar = qScopeGuard([fixo] {
    DestruirDM(fixo ? QStringLiteral("TZuliDMServicoFixo") : QStringLiteral("TZuliDMServicoVariavel"),
               QStringLiteral("_PreviaCliente"));
  });
  auto* cadastro = dynamic_cast<TnDMClientDataSet*>(&dm);
  if (!cadastro) return;
  // Only that one service.
  if (fixo)
    cadastro->AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ? and T_T.CODIGOCLIENTE = ? and "
                                           "T_T.CODIGOSERVICOESCRIT = ? and T_T.COMPETINICIALVALID = ?"),
                            {escrit, FCodigoCliente, servico, data});
  else
    cadastro->AbrirCondicao(
        QStringLiteral("T_T.CODIGOESCRIT = ? and T_T.CODIGOCLIENTE = ? and "
                       "T_T.CODIGOSERVICOESCRIT = ? and T_T.DATASERVVAR = ? and T_T.SEQSERVVAR = ?"),
        {escrit, FCodigoCliente, servico, data, seq});
  cadastro->ConfigurarActionForm({TnActBtnForm::Inserir, TnActBtnForm::Consultar, TnActBtnForm::Imprimir}, false);
  ShowFormModal(*cadastro, this);

  const Decimal antigo = d["ValorTotal"].asDecimal();
  const Dataset& r = cadastro->nClientDataSet;
  const bool existe = r.active() && !r.isEmpty();
  Decimal novo;
  if (existe) {
    // Its currency's rate again, as the run applied it.
    const Decimal taxa = fixo ? PegarCotacao(int(d["CodigoMoeda"].asInteger())) : Decimal(1);
    d.edit();
    if (fixo) {
      novo = dec(r.field(QStringLiteral("VALORSERVICOFIXO")).value()) * taxa;
      d["ValorUnit"].setValue(novo.toVariant());
    } else {
      d["Qtd"].setValue(dec(r.field(QStringLiteral("QTDADESERVVAR")).value()).toVariant());
      d["ValorUnit"].setValue(dec(r.field(QStringLiteral("VALORUNITSERVVAR")).value()).toVariant());
      novo = dec(r.field(QStringLiteral("VALORTOTALSERVVAR")).value());
    }
    d["ValorTotal"].setValue(novo.toVariant());
    d.post();
  } else {
    d.remove();
  }
  const int sinal = SinalDoServico(servico.toInt());
  if (sinal > 0) FTotalGeral = FTotalGeral - antigo + novo;
  if (sinal < 0) FTotalGeral = FTotalGeral + antigo - novo;
  MostrarCabecalho();
}

TZuliDPPreviaCliente::EstiloCelula TZuliDPPreviaCliente::PegarEstiloCelula(int linha, const QString&) const {
  EstiloCelula e;
  if (linha < 0 || linha >= nClientDataSet.recordCount()) return e;
  if (EhGrupo(linha))
    e.negrito = true;
  else if (FSepararServicos)
    e.texto = 0x808080;
  return e;
}

void TZuliDPPreviaCliente::MostrarCabecalho() {
  const QString valores[] = {FCabecalho.cliente, FCabecalho.cobrador, FCabecalho.diasVencimento,
                             FormatarDecimal(FTotalGeral)};
  for (int i = 0; i < 4; ++i) Param(QString::fromLatin1(kInformacoes[i].first)).SetAsString(valores[i]);
}

QStringList TZuliDPPreviaCliente::LinhasCabecalho() const {
  return {QStringLiteral("Cliente: ") + FCabecalho.cliente, QStringLiteral("Cobrador: ") + FCabecalho.cobrador,
          QStringLiteral("Dias Vencimento: ") + FCabecalho.diasVencimento,
          QStringLiteral("Total Geral: ") + FormatarDecimal(FTotalGeral)};
}

QString TZuliDPPreviaCliente::ImprimirResultado() {
  ReportRequest r;
  r.name = QStringLiteral("Prévia do Cliente");
  r.preview = true;
  QStringList campos{QStringLiteral("CodigoServicoEscrit"), QStringLiteral("DescrServicoEscrit")};
  if (Param("pMostarOrigem").GetAsString() == QLatin1String("1")) campos << QStringLiteral("OrigemDescr");
  if (Param("pMostrarEscritorio").GetAsString() == QLatin1String("1")) campos << QStringLiteral("CodigoEscrit");
  campos << QStringLiteral("Qtd") << QStringLiteral("ValorUnit") << QStringLiteral("ValorTotal");
  ReportTable t = TabelaDoDataset(nClientDataSet, QStringLiteral("Prévia do Cliente"), {},
                                  {{QStringLiteral("ValorUnit"), QStringLiteral("#,##0.00")},
                                   {QStringLiteral("ValorTotal"), QStringLiteral("#,##0.00")}},
                                  campos);
  t.header = QStringList{QStringLiteral("Informações Prévias do Cliente")} + LinhasCabecalho();
  r.tables << t;
  return ReportService::current().print(r);
}

static const ClassRegistrar registro{{
    .name = "TZuliDPPreviaCliente",
    .kind = "DP",
    .create = fabrica<TZuliDPPreviaCliente>,
    .menus = {{.category = ZuliPkMenu::Consultas03,
               .caption = "Prévia do Cliente",
               .index = 150,
               .separador = true,
               .modules = {Modulo::Zuli}}},
}};
