#include "KuxDPTransacao.h"
#include "KuxPkPbFuncoes.h"

#include "../accounts/KuxPkPbMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/lookup.h>
#include <platform/session.h>
#include <platform/ui_service.h>

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSqlQuery>

using namespace platform;
using kux::TConta;
using kux::TKuxMensagens;
using kux::TTransacao;
using Nutil::RoundValor;

namespace {

const QString kData = QStringLiteral("dd/MM/yyyy");
const QString kMascara = QStringLiteral("#,##0.00");

QList<FieldDef> camposLinha(bool titulos, bool sugerida) {
  QList<FieldDef> f{
      {.name = "INDICE", .type = FieldType::SmallInt, .label = "Índice", .visible = false},
      {.name = "CODIGOCONTA", .type = FieldType::Integer, .label = "Conta"},
      {.name = "DESCRCONTA", .type = FieldType::String, .size = 100, .label = "Descrição Conta", .readOnly = true},
  };
  if (titulos)
    f << FieldDef{.name = "CODIGOTITULO", .type = FieldType::String, .size = 10, .label = "Título", .readOnly = true}
      << FieldDef{.name = "DESCRTITULO",
                  .type = FieldType::String,
                  .size = 100,
                  .label = "Descrição Título",
                  .readOnly = true};
  f << FieldDef{.name = "TIPOMOVCAIXA", .type = FieldType::SmallInt, .label = "Tipo"}
    << FieldDef{.name = "VALOR", .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = "Valor Operação"}
    << FieldDef{.name = "HASHCODE", .type = FieldType::Integer, .label = "HashCode", .visible = false}
    << FieldDef{.name = "MODALIDADECONTA", .type = FieldType::Integer, .label = "Modalidade", .visible = false}
    << FieldDef{.name = "VALORMOEDA",
                .type = FieldType::Decimal,
                .precision = 15,
                .scale = 2,
                .label = "Valor Convertido",
                .visible = false}
    << FieldDef{.name = "COTACAO",
                .type = FieldType::Decimal,
                .precision = 15,
                .scale = 8,
                .label = "Cotação",
                .visible = false};
  if (sugerida) f << FieldDef{.name = "ContaSugerida", .type = FieldType::SmallInt, .visible = false};
  return f;
}

bool editando(const Dataset& ds) { return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert; }

QString descricaoMovimento(int tipo) {
  return tipo == kux::MovCredito ? QStringLiteral("Crédito") : QStringLiteral("Débito");
}

}  // namespace

TnKuxDPTransacao::TnKuxDPTransacao(QObject* parent) : TnDMPowerParamTab(parent) {
  FNaoCriarTrans = true;  // the entity writes in transactions of its own
  SetMsgTreeExibir(true);
  SetActionGravar(true);
  SetActionCancelar(true);
  SetPesquisa(false);
  CriarTab(QStringLiteral("Lançamentos"));
  CdsOrigem.setFieldDefs(camposLinha(true, false));
  CdsDestino.setFieldDefs(camposLinha(false, true));
  CdsOrigemCalc.setFieldDefs({
      {.name = "INDICE", .type = FieldType::SmallInt, .visible = false},
      {.name = "CODIGOCONTA", .type = FieldType::Integer, .label = "Conta", .readOnly = true},
      {.name = "DESCRCONTA", .type = FieldType::String, .size = 100, .label = "Descrição", .readOnly = true},
      {.name = "TIPOMOVCAIXA", .type = FieldType::SmallInt, .visible = false},
      {.name = "VALOR", .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = "Valor", .readOnly = true},
      {.name = "HASHCODE", .type = FieldType::Integer, .visible = false},
      {.name = "MODALIDADECONTA", .type = FieldType::Integer, .visible = false},
  });
  cdsOrigemUnif.setFieldDefs({
      {.name = "INDICE", .type = FieldType::SmallInt, .visible = false},
      {.name = "CODIGOCONTA", .type = FieldType::Integer, .label = "Conta"},
      {.name = "DESCRCONTA", .type = FieldType::String, .size = 100, .label = "Descrição Conta"},
      {.name = "DESCRTITULO", .type = FieldType::String, .size = 100, .label = "Descrição Títulos"},
      {.name = "MODALIDADECONTA", .type = FieldType::Integer, .visible = false},
      {.name = "TIPOMOVCAIXA", .type = FieldType::String, .size = 20, .label = "Operação"},
      {.name = "VALOR", .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = "Valor Operação"},
      {.name = "HASHCODE", .type = FieldType::Integer, .visible = false},
  });
  CdsRateioCentroCusto.setFieldDefs({
      {.name = "INDICE", .type = FieldType::Integer},
      {.name = "TIPOCHAMADA", .type = FieldType::Integer},
      {.name = "CODIGOCONTA", .type = FieldType::Integer},
      {.name = "CODIGOCENTROCUSTO", .type = FieldType::LargeInt},
      {.name = "DESCRCENTROCUSTO", .type = FieldType::String, .size = 100},
      {.name = "PERCENTUALRATEIO", .type = FieldType::Decimal, .precision = 15, .scale = 2},
      {.name = "VALORRATEIO", .type = FieldType::Decimal, .precision = 15, .scale = 2},
      {.name = "HASHCODE", .type = FieldType::Integer},
  });
  CdsAcerto.setFieldDefs(
      {{.name = "CodigoEscrit", .type = FieldType::Integer}, {.name = "CodigoAcerto", .type = FieldType::Integer}});
  CdsConta.setFieldDefs({{.name = "CODIGOCONTA", .type = FieldType::Integer},
                         {.name = "DESCRCONTA", .type = FieldType::String, .size = 100},
                         {.name = "TIPOCONTA", .type = FieldType::SmallInt},
                         {.name = "CODIGOESCRITORIO", .type = FieldType::Integer},
                         {.name = "CODIGOMOEDA", .type = FieldType::Integer},
                         {.name = "NOMEMOEDA", .type = FieldType::String, .size = 60},
                         {.name = "MODALIDADECONTA", .type = FieldType::Integer}});
  CdsCotacao.setFieldDefs({{.name = "CODIGOMOEDA", .type = FieldType::Integer},
                           {.name = "DATACOTACAO", .type = FieldType::Date},
                           {.name = "VALORCOTACAO", .type = FieldType::Decimal, .precision = 18, .scale = 8}});
  for (Dataset* ds : {&CdsOrigem, &CdsDestino, &CdsOrigemCalc, &cdsOrigemUnif, &CdsRateioCentroCusto, &CdsAcerto,
                      &CdsConta, &CdsCotacao}) {
    ds->setLogChanges(false);
    ds->createDataSet();
  }
  CdsConta.setIndexFieldNames(QStringLiteral("CODIGOCONTA"));
  CdsCotacao.setIndexFieldNames(QStringLiteral("CODIGOMOEDA;DATACOTACAO"));
  // Rows and lines go together: a posted row writes its line, a deleted row
  // removes it, both found by HASHCODE.
  for (Lista l : {Lista::Origens, Lista::Destinos}) {
    Dataset& ds = dataset(l);
    ds.events.AfterPost.connect([this, l](Dataset&) {
      if (!FSincronizando) sincronizarRegistro(l);
    });
    ds.events.BeforeDelete.connect([this, l](Dataset&) {
      if (!FSincronizando) removerLinhaDoRegistro(l);
    });
    ds.events.AfterScroll.connect([this, l](Dataset& d) {
      if (!FSincronizando && !editando(d))
        FContaVista[static_cast<int>(l)] = static_cast<int>(d[QStringLiteral("CODIGOCONTA")].asInteger());
    });
  }
}

TnKuxDPTransacao::~TnKuxDPTransacao() {
  TTransacao::Destruir();
  TListaCds::Destruir();
}

Dataset& TnKuxDPTransacao::dataset(Lista l) {
  switch (l) {
    case Lista::Destinos:
      return CdsDestino;
    case Lista::OrigensCalc:
      return CdsOrigemCalc;
    default:
      return CdsOrigem;
  }
}

void TnKuxDPTransacao::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  const bool produto0 = Session::current().PegarProduto() == 0;
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 0,
                   .dictionary = "CODIGOESCRIT",
                   .required = true,
                   .visible = produto0});
  TnpqParamItem& acerto = params.AddParam({.alias = "pCodigoAcerto",
                                           .caption = "Transação",
                                           .kind = TnTipoParam::ntpInteiro,
                                           .position = 1,
                                           .group = "Transação",
                                           .dictionary = "CODIGOACERTO",
                                           .hint = "Informe o código para editar uma transação já realizada"});
  // The office's stored transactions, never its negotiations.
  acerto.SetOnButtonClick([this](TnpqParamItem& item) {
    auto consulta = CriarDMNovoAs<TnDMLookup>(QStringLiteral("TnKuxDCKuxAcerto"));
    QStringList condicoes{QStringLiteral("T_T.TIPOACERTO <> %1").arg(static_cast<int>(kux::TTipoAcerto::taNegociacao))};
    QVariantList binds;
    if (const qint64 escrit = Param(QStringLiteral("pCodigoEscrit")).GetAsInteger(); escrit > 0) {
      condicoes << QStringLiteral("T_T.CODIGOESCRIT = ?");
      binds << escrit;
    }
    consulta->AbrirCondicao(condicoes.join(QStringLiteral(" and ")), binds);
    if (ShowFormModal(*consulta) && consulta->ModalResult() == 1)
      item.SetTextoControle(consulta->ValorEscolhido(QStringLiteral("CODIGOACERTO")).toString());
  });
  params.AddParam({.alias = "pTipoOper",
                   .caption = "Tipo da Operação",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 2,
                   .group = "Transação",
                   .list = "Recebimento=1;Pagamento=2;Movimentação=3",
                   .required = true,
                   .defaultValue = "1",
                   .hint = "Informe o tipo da operação"});
  params.AddParam({.alias = "pGerarUmaTransacaoPorTitulo",
                   .caption = "Gerar Transação por título",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 3,
                   .dictionary = "DICSIMNAO",
                   .list = "Sim=1;Não=0",
                   .defaultValue = "0"});
  params.AddParam({.alias = "pDataOper",
                   .caption = "Data da Operação",
                   .kind = TnTipoParam::ntpData,
                   .position = 4,
                   .group = "Transação",
                   .dictionary = "DICDATA",
                   .required = true,
                   .hint = "Informe a data da operação"});
  params.AddParam({.alias = "pCodigoPessoaFin",
                   .caption = "Cliente/Fornecedor",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 5,
                   .group = "Filtros",
                   .hint = "Informe o código da pessoa que desejas filtrar os titulos"});
  params.AddParam({.alias = "pListaTitulosBaixar", .kind = TnTipoParam::ntpOculto, .position = 6, .visible = false});
}

QString TnKuxDPTransacao::PegarVerificaSelecao() const {
  return Session::current().PegarProduto() == 2 ? QStringLiteral("CodigoEscrit")
                                                : QStringLiteral("DataAcerto_MAIORIGUAL;DataAcerto_MENORIGUAL");
}

// A stored code brings its operation and date; the per-title option only
// applies to a new receipt or payment.
void TnKuxDPTransacao::npqPowerParamParamChange(TnpqParamItem& item) {
  TnDMPowerParamTab::npqPowerParamParamChange(item);
  const auto regraPorTitulo = [this] {
    TnpqParamItem& p = Param(QStringLiteral("pGerarUmaTransacaoPorTitulo"));
    const bool pode =
        Param(QStringLiteral("pCodigoAcerto")).GetAsInteger() == 0 &&
        kux::HabilitarParamTransaoPorTitulo(static_cast<int>(Param(QStringLiteral("pTipoOper")).GetAsInteger()));
    if (!pode) p.SetAsString(QStringLiteral("0"));
    p.SetEnabled(pode);
    p.SetRequired(pode);
  };
  if (item.alias().compare(QLatin1String("pCodigoAcerto"), Qt::CaseInsensitive) == 0) {
    const qint64 codigo = item.GetAsInteger();
    const qint64 escrit = Param(QStringLiteral("pCodigoEscrit")).GetAsInteger();
    Param(QStringLiteral("pTipoOper")).SetEnabled(codigo == 0);
    if (codigo > 0 && escrit > 0) {
      QSqlQuery q = nDMConexao().ExecuteQuery(
          QStringLiteral("select FINALIDADEACERTO, DATAACERTO from KUXACERTO where CODIGOESCRIT = ? and "
                         "CODIGOACERTO = ?"),
          {escrit, codigo});
      if (q.next() && q.value(0).toInt() > 0) {
        Param(QStringLiteral("pTipoOper")).SetAsInteger(q.value(0).toInt());
        if (!q.value(1).isNull()) Param(QStringLiteral("pDataOper")).SetAsDate(q.value(1).toDate());
      }
    }
    regraPorTitulo();
  } else if (item.alias().compare(QLatin1String("pTipoOper"), Qt::CaseInsensitive) == 0) {
    regraPorTitulo();
  }
}

void TnKuxDPTransacao::lerCabecalho() {
  FEscrit = static_cast<int>(Param(QStringLiteral("pCodigoEscrit")).GetAsInteger());
  FPessoa = static_cast<int>(Param(QStringLiteral("pCodigoPessoaFin")).GetAsInteger());
  FCodigo = static_cast<int>(Param(QStringLiteral("pCodigoAcerto")).GetAsInteger());
  FOperacao = static_cast<int>(Param(QStringLiteral("pTipoOper")).GetAsInteger());
  if (FOperacao < 1 || FOperacao > 3) FOperacao = 1;
  FData = Param(QStringLiteral("pDataOper")).GetAsDate();
  FUmaPorTitulo = Param(QStringLiteral("pGerarUmaTransacaoPorTitulo")).GetAsInteger() == 1 && FCodigo == 0;
  TnpqParamItem& lista = Param(QStringLiteral("pListaTitulosBaixar"));
  if (!lista.isEmpty()) {
    FTitulosBaixar = lista.GetAsString();
    lista.Clear();
  }
}

void TnKuxDPTransacao::ValidarDado() {
  TnDMPowerParamTab::ValidarDado();
  lerCabecalho();
  const auto direito = [this](int acao, const QString& item) {
    if (!kux::UsuarioTemDireito(acao, FOperacao))
      throw EnParam(item, TKuxMensagens::UsuarioSemDireito(acao, FOperacao));
  };
  if (FCodigo < 1) {
    direito(1, QStringLiteral("pTipoOper"));
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select DATAINICIOUTILKUX from KUXCFGFINANCEIRO where CODIGOESCRIT = ?"), {FEscrit});
    if (q.next() && !q.value(0).isNull() && FData < q.value(0).toDate())
      throw EnParam(QStringLiteral("pDataOper"), TKuxMensagens::DataMenorQueInicialControleCaixa());
    return;
  }
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select TIPOACERTO, FINALIDADEACERTO from KUXACERTO where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
      {FEscrit, FCodigo});
  if (!q.next()) throw EnParam(QStringLiteral("pCodigoAcerto"), TKuxMensagens::TransacaoNaoLocalizada());
  if (q.value(0).toInt() == static_cast<int>(kux::TTipoAcerto::taNegociacao))
    throw EnParam(QStringLiteral("pCodigoAcerto"), TKuxMensagens::NaoEhTransacao());
  // The reading right is the one of the stored operation, whatever the
  // parameter said before.
  Param(QStringLiteral("pTipoOper")).SetAsInteger(q.value(1).toInt());
  lerCabecalho();
  direito(0, QStringLiteral("pCodigoAcerto"));
}

void TnKuxDPTransacao::resetarEntidade() {
  TTransacao& t = Entidade();
  t.Clear();
  {
    const QScopedValueRollback<bool> guarda(FSincronizando, true);
    cdsOrigemUnif.emptyDataSet();
  }
  const bool faturamento = Session::current().PegarProduto() == 0 && FOperacao == 1;
  t.TipoAcerto = faturamento ? kux::TTipoAcerto::taIntegracaoFaturamento : kux::TTipoAcerto::taTransacao;
  FMarcaRecebimento = false;
  if (faturamento) {
    FMarcaRecebimento = FCodigo == 0;
    if (FCodigo > 0) {
      try {
        QSqlQuery q = nDMConexao().ExecuteQuery(
            QStringLiteral("select first 1 1 from KUXACERTOCXFINCR A join CONTARECEBIDA CRB on CRB.CODIGOESCRIT ="
                           " A.CODIGOESCRIT and CRB.NUMERODCTOCR = A.NUMERODCTOCR and CRB.SEQCR = A.SEQCR where"
                           " A.CODIGOESCRIT = ? and A.CODIGOACERTO = ? and CRB.ORIGEMDADO = 4"),
            {FEscrit, FCodigo});
        FMarcaRecebimento = q.next();
      } catch (const EBancoDados&) {
        FMarcaRecebimento = false;  // a program without the finance module's receipts
      }
    }
  }
  // "12|a|b|;13|c|d|": each field ends at its "|".
  t.ListaTitulosBaixar.clear();
  FTitulosInvalidos.clear();
  for (const QString& item : FTitulosBaixar.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QStringList campos = item.split(QLatin1Char('|'));
    bool ok = false;
    const int escrit = campos.size() < 4 ? 0 : campos.at(0).trimmed().toInt(&ok);
    // A field without its closing "|", or no office: reported when the titles are marked.
    if (!ok) {
      FTitulosInvalidos << item;
      continue;
    }
    t.ListaTitulosBaixar.push_back({escrit, campos.at(1), campos.at(2)});
  }
  FTitulosBaixar.clear();
  t.CodigoEscrit = FEscrit;
  t.CodigoTransacao = FCodigo;
  t.DataTransacao = FData;
  t.Finalidade = static_cast<kux::TFinalidadeAcerto>(FOperacao);
  t.CodigoPessoaFin = FPessoa;
}

void TnKuxDPTransacao::carregarPlano() {
  CdsConta.emptyDataSet();
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select C.CODIGOCONTA, C.DESCRCONTA, C.TIPOCONTA, C.CODIGOESCRITORIO, C.CODIGOMOEDA, M.NOMEMOEDA,"
                     " C.MODALIDADECONTA from KUXCONTA C left join KUXMOEDA M on M.CODIGOMOEDA = C.CODIGOMOEDA"));
  while (q.next())
    CdsConta.appendLoaded({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6)});
  ++FLeiturasPlano;
  if (TListaCds* cache = TListaCds::Instancia()) cache->Recarregado(QStringLiteral("KUXCONTA"));
}

void TnKuxDPTransacao::carregarCotacoes() {
  CdsCotacao.emptyDataSet();
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select CODIGOMOEDA, DATACOTACAO, VALORCOTACAO from KUXCOTACAO where DATACOTACAO = ?"), {FData});
  while (q.next()) CdsCotacao.appendLoaded({q.value(0), q.value(1), q.value(2)});
}

void TnKuxDPTransacao::carregarCache(bool forcar) {
  TListaCds& cache = TListaCds::Criar();
  if (forcar || CdsConta.isEmpty() || cache.Desatualizado(QStringLiteral("KUXCONTA"))) carregarPlano();
  carregarCotacoes();
}

void TnKuxDPTransacao::RecarregarCache() {
  TListaCds* cache = TListaCds::Instancia();
  if (cache && cache->Desatualizado(QStringLiteral("KUXCONTA"))) {
    carregarPlano();
    // Rows show the accounts as the chart now names them.
    const QScopedValueRollback<bool> guarda(FSincronizando, true);
    for (Lista l : {Lista::Origens, Lista::Destinos, Lista::OrigensCalc}) {
      Dataset& ds = dataset(l);
      if (editando(ds)) continue;
      const int rec = ds.recNo();
      for (ds.first(); !ds.eof(); ds.next()) {
        if (!CdsConta.FindKey({ds[QStringLiteral("CODIGOCONTA")].value()})) continue;
        const QString descr = CdsConta[QStringLiteral("DESCRCONTA")].asString();
        if (TConta* c = linhaDoRegistro(l)) c->DescrConta = descr;
        ds.edit();
        ds[QStringLiteral("DESCRCONTA")].setValue(descr);
        ds.post();
      }
      if (rec > 0) ds.setRecNo(rec);
    }
    avisar();
  }
}

bool TnKuxDPTransacao::acharCotacao(int moeda, Decimal& cotacao) {
  if (!CdsCotacao.FindKey({moeda, FData})) return false;
  cotacao = CdsCotacao[QStringLiteral("VALORCOTACAO")].asDecimal();
  return true;
}

void TnKuxDPTransacao::copiarLinhaParaRegistro(Lista lista, const TConta& c) {
  Dataset& ds = dataset(lista);
  ds[QStringLiteral("HASHCODE")].setValue(c.HashCode());
  if (c.CodigoConta) ds[QStringLiteral("CODIGOCONTA")].setValue(c.CodigoConta);
  if (!c.DescrConta.trimmed().isEmpty()) ds[QStringLiteral("DESCRCONTA")].setValue(c.DescrConta);
  if (lista == Lista::Origens) {
    ds[QStringLiteral("CODIGOTITULO")].setValue(c.Titulo ? QString::number(c.Titulo->CodigoTitulo) : QVariant());
    ds[QStringLiteral("DESCRTITULO")].setValue(c.Titulo ? c.Titulo->Documento : QVariant());
  }
  // A title line shows the part of the title it settles.
  if (const Decimal tela = KuxPkPbFuncoes::ValorNaTela(c); tela.sign() > 0)
    ds[QStringLiteral("VALOR")].setValue(QVariant::fromValue(tela));
  if (lista != Lista::OrigensCalc) {
    ds[QStringLiteral("VALORMOEDA")].setValue(QVariant::fromValue(c.valorLocal()));
    ds[QStringLiteral("COTACAO")].setValue(QVariant::fromValue(c.Cotacao));
  }
  if (c.TipoMovimento) ds[QStringLiteral("TIPOMOVCAIXA")].setValue(c.TipoMovimento);
  ds[QStringLiteral("MODALIDADECONTA")].setValue(c.Modalidade);
}

void TnKuxDPTransacao::preencherLinhas() {
  const QScopedValueRollback<bool> guarda(FSincronizando, true);
  TTransacao& t = Entidade();
  t.RecalcularTotais();
  const auto encher = [this](Lista l, const QList<TConta*>& contas) {
    Dataset& ds = dataset(l);
    if (editando(ds)) ds.cancel();
    ds.emptyDataSet();
    int indice = 0;
    for (TConta* c : contas) {
      ds.append();
      ds[QStringLiteral("INDICE")].setValue(++indice);
      copiarLinhaParaRegistro(l, *c);
      ds.post();
    }
    ds.first();
  };
  encher(Lista::Origens, t.ContasOrigem());
  encher(Lista::Destinos, t.ContasDestino());
  encher(Lista::OrigensCalc, t.ContasOrigemCalc());
  encherRateios();
  FContaVista.clear();
  FContaVista[static_cast<int>(Lista::Origens)] =
      static_cast<int>(CdsOrigem[QStringLiteral("CODIGOCONTA")].asInteger());
  FContaVista[static_cast<int>(Lista::Destinos)] =
      static_cast<int>(CdsDestino[QStringLiteral("CODIGOCONTA")].asInteger());
}

TConta* TnKuxDPTransacao::linhaDoRegistro(Lista lista) const {
  Dataset& ds = const_cast<TnKuxDPTransacao*>(this)->dataset(lista);
  if (ds.isEmpty() && !editando(ds)) return nullptr;
  const int hash = static_cast<int>(ds[QStringLiteral("HASHCODE")].asInteger());
  if (!hash) return nullptr;
  switch (lista) {
    case Lista::Destinos:
      return Entidade().GetContaDestino(hash);
    case Lista::OrigensCalc:
      return Entidade().GetContaOrigemCalc(hash);
    default:
      return Entidade().GetContaOrigem(hash);
  }
}

TConta& TnKuxDPTransacao::garantirLinha(Lista lista) {
  if (TConta* c = linhaDoRegistro(lista)) return *c;
  TTransacao& t = Entidade();
  TConta& c = lista == Lista::Destinos ? t.NovaContaDestino() : t.NovaContaOrigem();
  c.CodigoEscrit = FEscrit;
  c.DataCaixa = FData;
  c.TipoMovimento = lista == Lista::Destinos ? t.TipoMovDestino() : t.TipoMovOrigem();
  Dataset& ds = dataset(lista);
  ds.editarOuIncluir();
  ds[QStringLiteral("HASHCODE")].setValue(c.HashCode());
  return c;
}

// A posted row gives its line the account, movement and value it shows.
void TnKuxDPTransacao::sincronizarRegistro(Lista lista) {
  Dataset& ds = dataset(lista);
  TConta* c = linhaDoRegistro(lista);
  if (!c) {
    const QScopedValueRollback<bool> guarda(FSincronizando, true);
    ds.edit();
    c = &garantirLinha(lista);
    ds.post();
  }
  const int conta = static_cast<int>(ds[QStringLiteral("CODIGOCONTA")].asInteger());
  if (conta && conta != c->CodigoConta) c->SetCodigoConta(conta);
  if (!ds[QStringLiteral("TIPOMOVCAIXA")].isNull())
    c->TipoMovimento = static_cast<int>(ds[QStringLiteral("TIPOMOVCAIXA")].asInteger());
  if (!ds[QStringLiteral("COTACAO")].isNull() && ds[QStringLiteral("COTACAO")].asDecimal().sign() > 0)
    c->Cotacao = ds[QStringLiteral("COTACAO")].asDecimal();
  KuxPkPbFuncoes::GravarValorDaTela(*c, ds[QStringLiteral("VALOR")].asDecimal());
  Entidade().RecalcularTotais();
  SetTemAlteracao(true);
  avisar();
}

void TnKuxDPTransacao::removerLinhaDoRegistro(Lista lista) {
  const int hash = static_cast<int>(dataset(lista)[QStringLiteral("HASHCODE")].asInteger());
  if (!hash) return;
  Entidade().RemoverConta(hash);
  Entidade().RecalcularTotais();
  SetTemAlteracao(true);
}

void TnKuxDPTransacao::DigitarConta(Lista lista, const QString& texto) {
  if (lista == Lista::Origens && FBloqueado) throw Error(TKuxMensagens::TransacaoBloqueada());
  Dataset& ds = dataset(lista);
  ds.editarOuIncluir();
  // An account the user picks is no longer the suggested one.
  if (lista == Lista::Destinos) ds[QStringLiteral("ContaSugerida")].setValue(0);
  Field& campo = ds[QStringLiteral("CODIGOCONTA")];
  const QString t = texto.trimmed();
  if (t.isEmpty() || t == QLatin1String("0")) {
    campo.clear();
    return;
  }
  int codigo = 0;
  if (kux::VerificarContaCtbInscrFederal(t, FEscrit, codigo)) {
    if (!codigo) throw EnField(campo.name(), TKuxMensagens::ContaNaoLocalizada());
    campo.setValue(codigo);
    return;
  }
  bool inteiro = false;
  const qint64 n = t.toLongLong(&inteiro);
  if (inteiro) {
    if (n == 0)
      campo.clear();
    else
      campo.setValue(n);
    return;
  }
  const QString achada = kux::ProcurarConta(FEscrit, t);
  if (achada.isEmpty()) throw EnField(campo.name(), TKuxMensagens::ContaNaoLocalizada());
  campo.setValue(achada.toLongLong());
}

void TnKuxDPTransacao::SairConta(Lista lista) {
  RecarregarCache();
  Dataset& ds = dataset(lista);
  const QString nome = QStringLiteral("CODIGOCONTA");
  if (ds[nome].isNull()) throw EnField(nome, Vdconsts::text("KuxSInformeConta"));
  const int codigo = static_cast<int>(ds[nome].asInteger());
  const int chave = static_cast<int>(lista);
  if (codigo == FContaVista.value(chave) && linhaDoRegistro(lista)) return;
  const auto lembrar = qScopeGuard([&] { FContaVista[chave] = static_cast<int>(ds[nome].asInteger()); });
  // A stored row that changes account is written again as a new one.
  if (ds.state() != DataSetState::Insert) {
    if (editando(ds)) ds.cancel();
    ds.remove();
    ds.append();
    ds[nome].setValue(codigo);
  }
  if (!CdsConta.FindKey({codigo})) throw EnField(nome, TKuxMensagens::ContaNaoLocalizada());
  if (CdsConta[QStringLiteral("TIPOCONTA")].asInteger() != static_cast<int>(kux::TTipoConta::Analitica))
    throw EnField(nome, TKuxMensagens::ContaAnalitica());
  const Field& dono = CdsConta[QStringLiteral("CODIGOESCRITORIO")];
  if (!dono.isNull() && dono.asInteger() != 0 && dono.asInteger() != FEscrit)
    throw EnField(nome, TKuxMensagens::ContaNaoLocalizada());
  const int moeda = static_cast<int>(CdsConta[QStringLiteral("CODIGOMOEDA")].asInteger());
  const QString nomeMoeda = CdsConta[QStringLiteral("NOMEMOEDA")].asString();
  Decimal cotacao = TTransacao::GetReal();
  if (moeda != 0 && !acharCotacao(moeda, cotacao)) {
    carregarCotacoes();  // one more read: it may have been typed meanwhile
    if (!acharCotacao(moeda, cotacao))
      throw EnField(nome,
                    TKuxMensagens::MoedaSemCotacao(nomeMoeda.isEmpty() ? QString::number(moeda) : nomeMoeda, FData));
  }
  TConta& c = garantirLinha(lista);
  c.SetCodigoConta(codigo);
  c.Cotacao = cotacao;
  if (lista == Lista::Origens) c.Titulo.reset();
  copiarLinhaParaRegistro(lista, c);
  if (lista == Lista::Origens) {
    focar(lista, QStringLiteral("VALOR"));
  } else {
    focar(lista, QStringLiteral("VALOR"));
    proporDestino();
  }
  atualizarAcoes();
  avisar();
}

// The destination proposes what still lacks, in its own currency.
void TnKuxDPTransacao::proporDestino() {
  TTransacao& t = Entidade();
  TConta* c = linhaDoRegistro(Lista::Destinos);
  if (!c) return;
  const int mod = c->Modalidade;
  if (mod == static_cast<int>(kux::TModalidadeConta::mcChequePre) ||
      mod == static_cast<int>(kux::TModalidadeConta::mcCheque))
    return;  // the cheques give the value
  t.RecalcularTotais();
  const Decimal origens = t.TotalOrigem().abs(), destinos = t.TotalDestino().abs();
  if (origens <= destinos) return;
  const Decimal cot = c->Cotacao.sign() > 0 ? c->Cotacao : Decimal(1);
  const Decimal valor = RoundValor(Dividir(origens - destinos, cot), 2);
  c->SetValorConta(valor);
  Dataset& ds = CdsDestino;
  ds[QStringLiteral("VALOR")].setValue(QVariant::fromValue(valor));
  ds[QStringLiteral("VALORMOEDA")].setValue(QVariant::fromValue(c->valorLocal()));
  ds[QStringLiteral("TIPOMOVCAIXA")].setValue(c->TipoMovimento);
  t.RecalcularTotais();
}

void TnKuxDPTransacao::SairValor(Lista lista) {
  const QChar tecla = FUltimaTecla;
  FUltimaTecla = QChar();
  if (tecla == QLatin1Char('R') || lista == Lista::OrigensCalc) return;
  Dataset& ds = dataset(lista);
  const bool temConta = !ds[QStringLiteral("CODIGOCONTA")].isNull();
  const bool ultima = ds.recNo() == ds.recordCount() || ds.state() == DataSetState::Insert;
  const bool naoAcrescenta = lista == Lista::Destinos && FUmaPorTitulo && !CdsDestino.isEmpty();
  const auto acrescentar = [&] {
    if (FBloqueado && lista == Lista::Origens) return;
    ds.append();
    focar(lista, QStringLiteral("CODIGOCONTA"));
  };
  if (editando(ds)) {
    if (!temConta) {
      focar(lista, QStringLiteral("CODIGOCONTA"));
      return;
    }
    const bool inserindo = ds.state() == DataSetState::Insert;
    ds.post();
    if (lista == Lista::Destinos && inserindo) {
      if (!Entidade().Saldo().isZero()) {
        if (!FUmaPorTitulo) acrescentar();
      } else {
        actGravarExecute();
      }
    } else if (ultima) {
      if (!naoAcrescenta) acrescentar();
    } else {
      ds.next();
      focar(lista, QStringLiteral("CODIGOCONTA"));
    }
  } else if (ds.recNo() < ds.recordCount()) {
    ds.next();
  } else if (!naoAcrescenta) {
    acrescentar();
  }
  atualizarAcoes();
  avisar();
}

void TnKuxDPTransacao::TeclaGrade(Lista lista, int& key, Qt::KeyboardModifiers mod) {
  Dataset& ds = dataset(lista);
  if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
    FUltimaTecla = (mod & Qt::ShiftModifier) && key != Qt::Key_Down ? QLatin1Char('R') : QLatin1Char('A');
  if (key == Qt::Key_Delete) {
    const QString perguntas[] = {Vdconsts::text("KuxSRemoverContaOrigem"), Vdconsts::text("KuxSRemoverContaDestino"),
                                 Vdconsts::text("KuxSRemoverContaOrigemCalc")};
    const bool pode = lista == Lista::Origens ? !FBloqueado && !ds.isEmpty() : !ds.isEmpty();
    if (pode && Dialogs::current().nMessageDlg(perguntas[static_cast<int>(lista) - 1], DlgKind::Confirmation,
                                               {QStringLiteral("Sim"), QStringLiteral("Não")}) == 0) {
      if (ds.state() == DataSetState::Insert && lista != Lista::OrigensCalc) {
        const int hash = static_cast<int>(ds[QStringLiteral("HASHCODE")].asInteger());
        ds.cancel();
        if (hash) {
          Entidade().RemoverConta(hash);
          Entidade().RecalcularTotais();
        }
      } else {
        if (editando(ds)) ds.cancel();
        if (lista == Lista::OrigensCalc) {
          const QScopedValueRollback<bool> guarda(FSincronizando, true);
          ds.remove();
        } else {
          ds.remove();
        }
      }
      FContaVista[static_cast<int>(lista)] = static_cast<int>(ds[QStringLiteral("CODIGOCONTA")].asInteger());
    }
    key = 0;
    avisar();
    return;
  }
  if ((key == Qt::Key_Down || key == Qt::Key_Up) && (mod & Qt::ControlModifier)) {
    const bool paraDestinos = key == Qt::Key_Down && lista == Lista::Origens;
    const bool paraOrigens = key == Qt::Key_Up && lista == Lista::Destinos;
    if (!paraDestinos && !paraOrigens) return;
    if (ds.state() == DataSetState::Insert) {
      if (ds[QStringLiteral("CODIGOCONTA")].isNull())
        ds.cancel();
      else
        ds.post();
    }
    Entidade().RecalcularTotais();
    FListaAtiva = paraDestinos ? Lista::Destinos : Lista::Origens;
    focar(FListaAtiva, QStringLiteral("CODIGOCONTA"));
    atualizarAcoes();
    key = 0;
    avisar();
  }
}

// A pending row is kept when it carries a value, dropped otherwise.
void TnKuxDPTransacao::fecharPendentes() {
  for (Lista l : {Lista::Origens, Lista::Destinos}) {
    Dataset& ds = dataset(l);
    if (!editando(ds)) continue;
    if (ds[QStringLiteral("VALOR")].asDecimal().sign() > 0 && !ds[QStringLiteral("CODIGOCONTA")].isNull()) {
      ds.post();
      continue;
    }
    const bool inserindo = ds.state() == DataSetState::Insert;
    const int hash = static_cast<int>(ds[QStringLiteral("HASHCODE")].asInteger());
    ds.cancel();
    if (inserindo && hash) Entidade().RemoverConta(hash);
  }
  Entidade().RecalcularTotais();
}

void TnKuxDPTransacao::mostrarMensagens() {
  LimparMsgTreeLista();
  for (const kux::TMensagem& m : Entidade().Mensagens())
    if (!m.Mensagem.trimmed().isEmpty()) MsgTree(m.Tipo, m.Mensagem);
}

void TnKuxDPTransacao::iniciarNovaTransacao() {
  FListaAtiva = Lista::Origens;
  const QScopedValueRollback<bool> guarda(FSincronizando, true);
  if (!(FOperacao == 1 && !CdsOrigem.isEmpty() && Entidade().TotalOrigem().abs().sign() > 0)) {
    CdsOrigem.append();
    focar(Lista::Origens, QStringLiteral("CODIGOCONTA"));
  } else {
    focar(Lista::Destinos, QStringLiteral("CODIGOCONTA"));
  }
}

void TnKuxDPTransacao::escreverStatus() {
  QString s;
  if (Param(QStringLiteral("pCodigoEscrit")).enabled() && Param(QStringLiteral("pCodigoEscrit")).visible())
    s += QStringLiteral("Escritório: %1 | ").arg(FEscrit);
  s += QStringLiteral("Operação: %1 | ").arg(kux::TKuxListDescricao::DescricaoFinalidadeAcertoExtenso(FOperacao));
  s += QStringLiteral("Data: ") + Param(QStringLiteral("pDataOper")).GetAsString();
  FPainelAlteracao.clear();
  if (FCodigo == 0) {
    s += QStringLiteral(" | Origem Dado: Digitado");
  } else {
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select A.ORIGEMDADO, A.DATAHORAALTERACAO, U.NOMEUSUARIO from KUXACERTO A left join USUARIO U"
                       " on U.CODIGOUSUARIO = A.CODIGOUSUARIO where A.CODIGOESCRIT = ? and A.CODIGOACERTO = ?"),
        {FEscrit, FCodigo});
    if (q.next()) {
      const int origem = q.value(0).toInt();
      if (origem > 0)
        s += QStringLiteral(" | Origem Dado: ") + (origem == 2   ? QStringLiteral("Digitado")
                                                   : origem == 3 ? QStringLiteral("Importado")
                                                                 : QStringLiteral("Automático"));
      const QDateTime quando = q.value(1).toDateTime();
      if (quando.isValid())
        FPainelAlteracao = QStringLiteral("Última Alteração de %1 em %2")
                               .arg(q.value(2).toString(), quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    }
  }
  FStatus = s;
}

void TnKuxDPTransacao::aplicarBloqueio() {
  FAcoes.titulos = FOperacao != 3 && !FBloqueado;
  FAcoes.cheques = !FBloqueado;
  if (FBloqueado && Entidade().TipoAcerto != kux::TTipoAcerto::taIntegracaoFaturamento) FAcoes.excluir = false;
  FAcoes.captionTitulos = FOperacao == 1   ? QStringLiteral("Contas a Receber")
                          : FOperacao == 2 ? QStringLiteral("Contas a Pagar")
                                           : QStringLiteral("Desativado");
}

void TnKuxDPTransacao::atualizarAcoes() {
  const Dataset& ds = const_cast<TnKuxDPTransacao*>(this)->dataset(FListaAtiva);
  const bool temLinha = !ds.isEmpty() || editando(ds);
  const Decimal valor = temLinha ? ds[QStringLiteral("VALOR")].asDecimal() : Decimal();
  const int mod = temLinha ? static_cast<int>(ds[QStringLiteral("MODALIDADECONTA")].asInteger()) : 0;
  FAcoes.detalhamento = valor.sign() > 0;
  TConta* c = linhaDoRegistro(FListaAtiva);
  FAcoes.rateio = valor.sign() > 0 && c && c->GetTemRateioCentroCusto();
  FAcoes.integracao = FCodigo > 0 && Entidade().GetPodeContabilizar();
  bool cheques = false;
  if (FListaAtiva == Lista::Destinos)
    cheques = mod == 2 || mod == 3 || (mod == 4 && FOperacao != 1);
  else
    cheques = mod == 2 || mod == 3 || mod == 4;
  FAcoes.cheques = cheques && !FBloqueado;
}

QString TnKuxDPTransacao::TextoTotalOrigem() const { return FormatarDecimal(Entidade().TotalOrigem(), kMascara); }
QString TnKuxDPTransacao::TextoTotalDestino() const { return FormatarDecimal(Entidade().TotalDestino(), kMascara); }
QString TnKuxDPTransacao::TextoSaldo() const { return FormatarDecimal(Entidade().Saldo(), kMascara); }
int TnKuxDPTransacao::CorSaldo() const {
  const TTransacao& t = Entidade();
  if (t.TotalOrigem().isZero() && t.TotalDestino().isZero()) return 0;
  return t.Saldo().isZero() ? 32768 : 255;
}

void TnKuxDPTransacao::Executar() {
  TnDMPowerParamTab::Executar();
  if (!FecharJanela()) return;
  // Callers that drive the page by name run it without the parameter
  // checks: the rights, the start of cash control and the stored row's
  // operation hold for them too.
  ValidarDado();
  FBloqueado = false;
  {
    const QScopedValueRollback<bool> guarda(FSincronizando, true);
    for (Dataset* ds : {&CdsOrigem, &CdsDestino, &CdsOrigemCalc, &cdsOrigemUnif}) {
      if (editando(*ds)) ds->cancel();
      ds->emptyDataSet();
    }
  }
  lerCabecalho();
  CdsAcerto.emptyDataSet();
  CdsAcerto.append();
  CdsAcerto[QStringLiteral("CodigoEscrit")].setValue(FEscrit);
  CdsAcerto[QStringLiteral("CodigoAcerto")].setValue(FCodigo);
  CdsAcerto.post();
  LimparMsgTreeLista();
  resetarEntidade();
  TTransacao& t = Entidade();
  t.GerarUmaTransacaoPorTitulo = FUmaPorTitulo;
  carregarCache(false);
  FTitulosVisiveis = FOperacao != 3;
  if (FCodigo > 0) {
    t.CarregarTransacao();
    mostrarMensagens();
    // The transaction moves to the date the page names.
    if (FData.isValid()) t.DataTransacao = FData;
  }
  preencherLinhas();
  escreverStatus();
  FAcoes = Acoes{};
  if (FCodigo == 0)
    iniciarNovaTransacao();
  else
    focar(Lista::Origens, QStringLiteral("CODIGOCONTA"));
  FAcoes.excluir = FCodigo > 0;
  SetTemAlteracao(false);
  const int tipo = static_cast<int>(t.TipoAcerto);
  FBloqueado = tipo == 5 || tipo == 6 || tipo == 8 || (tipo == 7 && !FMarcaRecebimento);
  FAcoes.titulosIntegracaoVisivel = tipo >= 5 && tipo <= 8;
  const int produto = Session::current().PegarProduto();
  FAcoes.imprimirReciboVisivel =
      FCodigo > 0 && ((produto == 2 && (FOperacao == 1 || FOperacao == 2)) || (produto == 0 && FOperacao == 2));
  aplicarBloqueio();
  atualizarAcoes();
  if (FCodigo > 0) {
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select DATAACERTO from KUXACERTO where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
        {FEscrit, FCodigo});
    if (q.next() && q.value(0).toDate() != FData) SetTemAlteracao(true);
    FAcoes.documentos = true;
  }
  t.CancelarCheques = FOperacao == 3;
  avisar();
}

void TnKuxDPTransacao::MarcarTitulosPendentes() {
  if (!Entidade().ListaTitulosBaixar.isEmpty() && FOperacao != 3 && FCodigo == 0) {
    AbrirTitulos();
    return;
  }
  for (const QString& item : FTitulosInvalidos)
    Msg(TnTipoMensagem::ntMsgErro,
        QStringLiteral("Título a baixar não encontrado entre os títulos em aberto: %1").arg(item));
  FTitulosInvalidos.clear();
}

void TnKuxDPTransacao::ConcluirSemTela() { MarcarTitulosPendentes(); }

void TnKuxDPTransacao::AbrirTitulos() {
  if (FOperacao == 3) return;
  if (FBloqueado) throw Error(TKuxMensagens::TransacaoBloqueada());
  fecharPendentes();
  TTransacao& t = Entidade();
  QDate data = FData;
  int umaPorTitulo = FUmaPorTitulo ? 1 : 0;
  const int antes = t.ContasOrigem().size();
  const Decimal totalAntes = t.TotalOrigem();
  const QStringList naoAchados = KuxPkPbFuncoes::AbrirTitulos(data, umaPorTitulo);
  for (const QString& item : FTitulosInvalidos + naoAchados)
    Msg(TnTipoMensagem::ntMsgErro,
        QStringLiteral("Título a baixar não encontrado entre os títulos em aberto: %1").arg(item));
  FTitulosInvalidos.clear();
  const bool comOrigens = !t.ContasOrigem().isEmpty();
  if (data.isValid() && data != FData) {
    Param(QStringLiteral("pDataOper")).SetAsDate(data);
    FData = data;
    t.DataTransacao = data;
    escreverStatus();
    if (comOrigens) SetTemAlteracao(true);
  }
  TnpqParamItem& porTitulo = Param(QStringLiteral("pGerarUmaTransacaoPorTitulo"));
  if (porTitulo.enabled() && (umaPorTitulo == 1) != FUmaPorTitulo) {
    porTitulo.SetAsInteger(umaPorTitulo);
    FUmaPorTitulo = umaPorTitulo == 1 && FCodigo == 0;
    t.GerarUmaTransacaoPorTitulo = FUmaPorTitulo;
    if (comOrigens) SetTemAlteracao(true);
  }
  t.RecalcularTotais();
  if (t.ContasOrigem().size() != antes || t.TotalOrigem() != totalAntes) SetTemAlteracao(true);
  preencherLinhas();
  // A new receipt of one client: the cash account of the client's contract
  // is proposed, drawn grey until the user picks another.
  QList<int> clientes;
  for (const TConta* c : t.ContasOrigem())
    if (c->Titulo && !clientes.contains(c->Titulo->CodigoPessoaFin)) clientes << c->Titulo->CodigoPessoaFin;
  const int conta = FOperacao == 1 && FCodigo == 0 && comOrigens && t.TotalOrigem().abs().sign() > 0 &&
                            t.ContasDestino().isEmpty() && clientes.size() == 1
                        ? kux::ContaCaixaContratoCliente(FEscrit, clientes.front())
                        : 0;
  if (conta > 0) {
    TConta& d = t.NovaContaDestino();
    d.SetCodigoConta(conta);
    const QScopedValueRollback<bool> guarda(FSincronizando, true);
    CdsDestino.emptyDataSet();
    CdsDestino.append();
    CdsDestino[QStringLiteral("INDICE")].setValue(1);
    copiarLinhaParaRegistro(Lista::Destinos, d);
    CdsDestino[QStringLiteral("ContaSugerida")].setValue(1);
    proporDestino();
    CdsDestino.post();
    FListaAtiva = Lista::Destinos;
    FContaVista[static_cast<int>(Lista::Destinos)] = conta;
    focar(Lista::Destinos, QStringLiteral("CODIGOCONTA"));
  } else {
    FListaAtiva = Lista::Origens;
    focar(Lista::Origens, QStringLiteral("CODIGOCONTA"));
  }
  atualizarAcoes();
  avisar();
}

void TnKuxDPTransacao::AbrirTitulosIntegracao() {
  if (!FAcoes.titulosIntegracaoVisivel) return;
  const QString classe = KuxPkPbFuncoes::ClasseTitulosIntegracao(Entidade());
  if (!classe.isEmpty()) KuxPkPbFuncoes::AbrirTransacaoTitulo(classe);
}

void TnKuxDPTransacao::AbrirDetalhamento() {
  if (Entidade().EhRecebimentoFaturamento() && FListaAtiva != Lista::Destinos)
    throw Error(QStringLiteral(
        "Para acessar o detalhamento, por favor abra a tela de títulos (Shift+Ctrl+T), selecione um dos registros e "
        "clique no botão \"Detalhamento\" (F6) "));
  Dataset& ds = dataset(FListaAtiva);
  if (ds[QStringLiteral("CODIGOCONTA")].isNull()) return;
  if (editando(ds)) ds.post();
  TConta* c = linhaDoRegistro(FListaAtiva);
  if (!c) return;
  QDate data = FData;
  KuxPkPbFuncoes::AbrirDetalhamento(*c, static_cast<int>(FListaAtiva), data);
  SetTemAlteracao(true);
  if (data.isValid() && data != FData) {
    Param(QStringLiteral("pDataOper")).SetAsDate(data);
    FData = data;
    Entidade().DataTransacao = data;
    escreverStatus();
    if (!Entidade().ContasOrigem().isEmpty()) SetTemAlteracao(true);
  }
  preencherLinhas();
  atualizarAcoes();
  avisar();
}

void TnKuxDPTransacao::AbrirRateioCentroCusto() {
  atualizarAcoes();
  if (!FAcoes.rateio) return;
  Dataset& ds = dataset(FListaAtiva);
  if (editando(ds)) ds.post();
  TConta* c = linhaDoRegistro(FListaAtiva);
  if (!c) return;
  c->Indice = static_cast<int>(ds[QStringLiteral("INDICE")].asInteger());
  KuxPkPbFuncoes::AbrirRateioCentroCusto(*c, static_cast<int>(FListaAtiva), FEscrit);
  depoisDoCompanheiro();
}

void TnKuxDPTransacao::AbrirCheques() {
  atualizarAcoes();
  if (!FAcoes.cheques || FListaAtiva == Lista::OrigensCalc) return;
  Dataset& ds = dataset(FListaAtiva);
  if (editando(ds)) ds.post();
  TConta* c = linhaDoRegistro(FListaAtiva);
  if (!c) return;
  KuxPkPbFuncoes::AbrirChequesTransacao(*c, static_cast<int>(FListaAtiva), FData);
  depoisDoCompanheiro();
}

// What a companion changed in a line shows on the rows and counts as a change.
void TnKuxDPTransacao::depoisDoCompanheiro() {
  preencherLinhas();
  SetTemAlteracao(true);
  atualizarAcoes();
  avisar();
}

// The split rows of every line, as the shares stand.
void TnKuxDPTransacao::encherRateios() {
  Dataset& ds = CdsRateioCentroCusto;
  ds.emptyDataSet();
  const auto encher = [&ds](int tipo, const QList<TConta*>& contas) {
    int indice = 0;
    for (const TConta* c : contas) {
      ++indice;
      for (const auto& r : c->Rateios())
        if (r->Estado != 2)
          ds.appendLoaded({indice, tipo, c->CodigoConta, r->CodigoCentroCusto, r->Descricao,
                           QVariant::fromValue(r->Percentual), QVariant::fromValue(r->Valor), r->HashCode});
    }
  };
  const TTransacao& t = Entidade();
  encher(1, t.ContasOrigem());
  encher(2, t.ContasDestino());
  encher(3, t.ContasOrigemCalc());
}

bool TnKuxDPTransacao::FecharJanela() {
  if (!GetTemAlteracao()) return true;
  const int r = Dialogs::current().nMessageDlg(Vdconsts::text("KuxSAlteracoesPendentes"), DlgKind::Confirmation,
                                               {QStringLiteral("Sim"), QStringLiteral("Não")});
  if (r != 0) return false;
  try {
    actGravarExecute();
  } catch (const Error& e) {
    MsgTree(TnTipoMensagem::ntMsgErro, e.mensagem());
    return false;
  }
  // Only a save that went through lets the caller discard the page.
  return !GetTemAlteracao();
}

void TnKuxDPTransacao::actGravarExecute(QObject* sender) {
  TnDMPowerParamTab::actGravarExecute(sender);
  if (FCodigo > 0) kux::ValidarUsuarioTemDireito(2, FOperacao);
  fecharPendentes();
  TTransacao& t = Entidade();
  t.ValidarTransacao();
  if (!t.Mensagens().isEmpty()) {
    mostrarMensagens();
    avisar();
    return;
  }
  const bool salvo = t.Salvar();
  mostrarMensagens();
  if (!salvo) {
    avisar();
    return;
  }
  SetTemAlteracao(false);
  // The documents typed before the first save take the new code.
  if (DataModule* docs = documentosDaPagina()) {
    QString erro;
    QMetaObject::invokeMethod(docs, "GravarPendencias", Q_RETURN_ARG(QString, erro), Q_ARG(int, t.CodigoTransacao));
    if (!erro.isEmpty()) throw Error(erro);
  }
  if (Session::current().ModoTeste()) {
    // The saved transaction stays on the screen with its code.
    FCodigo = t.CodigoTransacao;
    {
      ParametrosSemEventos semEventos(npqPowerParam);
      Param(QStringLiteral("pCodigoAcerto")).SetAsInteger(FCodigo);
    }
    FAcoes.excluir = FCodigo > 0;
    escreverStatus();
    avisar();
    return;
  }
  {
    ParametrosSemEventos semEventos(npqPowerParam);
    Param(QStringLiteral("pCodigoAcerto")).Clear();
  }
  FCodigo = 0;
  CdsAcerto.edit();
  CdsAcerto[QStringLiteral("CodigoAcerto")].setValue(0);
  CdsAcerto.post();
  resetarEntidade();
  preencherLinhas();
  FAcoes = Acoes{};
  aplicarBloqueio();
  escreverStatus();
  iniciarNovaTransacao();
  SetTemAlteracao(false);
  avisar();
}

void TnKuxDPTransacao::actCancelarExecute(QObject* sender) {
  TnDMPowerParamTab::actCancelarExecute(sender);
  descartarDocumentos();
  {
    ParametrosSemEventos semEventos(npqPowerParam);
    Param(QStringLiteral("pCodigoAcerto")).Clear();
  }
  {
    const QScopedValueRollback<bool> guarda(FSincronizando, true);
    for (Dataset* ds : {&CdsOrigem, &CdsDestino})
      if (editando(*ds)) ds->cancel();
  }
  lerCabecalho();
  resetarEntidade();
  preencherLinhas();
  SetTemAlteracao(false);
  FBloqueado = false;
  FAcoes = Acoes{};
  aplicarBloqueio();
  escreverStatus();
  iniciarNovaTransacao();
  avisar();
}

void TnKuxDPTransacao::ExcluirTransacao() {
  kux::ValidarUsuarioTemDireito(3, FOperacao);
  if (!FAcoes.excluir) return;
  if (Dialogs::current().nMessageDlg(Vdconsts::text("KuxSRemoverTransacao"), DlgKind::Confirmation,
                                     {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    return;
  TTransacao& t = Entidade();
  t.ValidarDeletar();
  if (!t.Mensagens().isEmpty()) {
    mostrarMensagens();
    avisar();
    return;
  }
  const bool excluida = t.Deletar();
  mostrarMensagens();
  if (excluida) {
    descartarDocumentos();  // they went with the transaction
    {
      ParametrosSemEventos semEventos(npqPowerParam);
      Param(QStringLiteral("pCodigoAcerto")).Clear();
    }
    FCodigo = 0;
    CdsAcerto.edit();
    CdsAcerto[QStringLiteral("CodigoAcerto")].setValue(0);
    CdsAcerto.post();
    resetarEntidade();
    preencherLinhas();
    FAcoes = Acoes{};
    FBloqueado = false;
    aplicarBloqueio();
    escreverStatus();
    SetTemAlteracao(false);
    iniciarNovaTransacao();
  }
  focar(Lista::Origens, QStringLiteral("CODIGOCONTA"));
  avisar();
}

TnDMPowerParam* TnKuxDPTransacao::AbrirIntegracaoContabil() {
  atualizarAcoes();
  if (!FAcoes.integracao) return nullptr;
  const QString classe = QStringLiteral("TnKuxDMKUXLCTOCTB");
  if (!FindClassInfo(classe)) {
    Dialogs::current().nShowMessage(
        Vdconsts::text("KuxSClasseIndisponivel", QStringLiteral("A integração contábil"), classe));
    return nullptr;
  }
  // One module per transaction entity, found again through its suffix.
  const QString sufixo = QString::number(reinterpret_cast<quintptr>(&Entidade()), 16);
  bool criado = false;
  auto* modulo = dynamic_cast<TnDMPowerParam*>(&CriarDM(classe, nullptr, sufixo, &criado));
  if (!modulo) return nullptr;
  TnpqPowerParam& p = modulo->npqPowerParam;
  if (!p.ParamUnCheck(QStringLiteral("pCodigoCabecalho")))
    p.AddParam(QStringLiteral("pCodigoCabecalho"), QVariant(), QString(), QStringLiteral("Transação"));
  ParametrosSemEventos semEventos(p);
  if (TnpqParamItem* i = p.ParamUnCheck(QStringLiteral("pCodigoEscrit"))) i->SetAsInteger(FEscrit);
  p.Param(QStringLiteral("pCodigoCabecalho")).SetAsInteger(FCodigo);
  if (TnpqParamItem* i = p.ParamUnCheck(QStringLiteral("pOrigemCabecalho")))
    i->SetAsString(QStringLiteral("KUXACERTO"));
  if (TnpqParamItem* i = p.ParamUnCheck(QStringLiteral("pDataEmissao"))) i->SetAsDate(Entidade().DataTransacao);
  if (TnpqParamItem* i = p.ParamUnCheck(QStringLiteral("pValor")))
    i->SetAsString(FormatarDecimal(Entidade().TotalOrigem().abs(), kMascara));
  if (criado && FCodigo > 0) QMetaObject::invokeMethod(modulo, "CarregarContabilizacao");
  return modulo;
}

void TnKuxDPTransacao::RecriarContabilizacoes(const TnAjusteHistoricosReq& req) {
  Executar();
  if (FCodigo != req.CodigoAcerto || Entidade().CodigoTransacao != req.CodigoAcerto)
    throw Error(kux::TKuxMensagens::TransacaoNaoLocalizada());
  TnDMConexao& con = nDMConexao();
  if (req.RefazerContabilizacao) {
    TnDMPowerParam* modulo = AbrirIntegracaoContabil();
    if (!modulo)
      throw Error(QStringLiteral("A contabilização da transação Nº %1 não pode ser refeita: o escritório não "
                                 "contabiliza suas transações ou o módulo contábil não está disponível.")
                      .arg(req.CodigoAcerto));
    const char* refazer = modulo->metaObject()->indexOfMethod("RefazerContabilizacao()") >= 0 ? "RefazerContabilizacao"
                                                                                              : "GerarContabilizacao";
    if (!QMetaObject::invokeMethod(modulo, refazer, Qt::DirectConnection))
      throw Error(
          QStringLiteral("O módulo contábil não refaz a contabilização da transação Nº %1.").arg(req.CodigoAcerto));
  }
  if (req.AjustarHistoricos) {
    const QString selecao = QStringLiteral(
        "select L.KUXCHAVELCTOCTB, L.HISTORICOLCTOCTB from KUXACERTOCTB A join KUXLCTOCTB L on L.KUXCHAVELCTOCTB ="
        " A.KUXCHAVELCTOCTB where A.CODIGOESCRIT = ? and A.CODIGOACERTO = ? order by L.KUXCHAVELCTOCTB");
    TransactionGuard guarda(con);
    QList<int> chaves;
    QString complemento;
    bool achou = false;
    QSqlQuery q = con.ExecuteQuery(selecao, {FEscrit, req.CodigoAcerto});
    while (q.next()) {
      chaves << q.value(0).toInt();
      if (!achou && q.value(1).toString().startsWith(req.PrefixoComplemento)) {
        complemento = q.value(1).toString();
        achou = true;
      }
    }
    if (!req.PrefixoComplemento.isEmpty() && !achou)
      throw Error(QStringLiteral("Falha ao tentar ajustar os complementos"));
    if (!req.PrefixoComplemento.isEmpty())
      for (int chave : chaves)
        con.ExecuteDirect(QStringLiteral("update KUXLCTOCTB set HISTORICOLCTOCTB = ? where KUXCHAVELCTOCTB = ?"),
                          {complemento, chave});
    guarda.commit();
  }
}

DataModule* TnKuxDPTransacao::AbrirDocumentos() {
  const QString classe = QStringLiteral("TnKuxDMKUXACERTODOC");
  if (!FindClassInfo(classe)) {
    Dialogs::current().nShowMessage(
        Vdconsts::text("KuxSClasseIndisponivel", QStringLiteral("O registro de documentos da transação"), classe));
    return nullptr;
  }
  DataModule& docs = CriarDM(classe);
  FDocumentos = &docs;
  QMetaObject::invokeMethod(&docs, "VincularTransacao", Q_ARG(int, FEscrit), Q_ARG(int, FCodigo));
  return &docs;
}

void TnKuxDPTransacao::DepoisDocumentos() {
  DataModule* docs = documentosDaPagina();
  if (!docs || GetTemAlteracao()) return;
  bool pendentes = false;
  QMetaObject::invokeMethod(docs, "TemPendencias", Q_RETURN_ARG(bool, pendentes));
  if (pendentes) SetTemAlteracao(true);
}

DataModule* TnKuxDPTransacao::documentosDaPagina() const {
  if (!FDocumentos) return nullptr;
  int escrit = -1, codigo = -1;
  QMetaObject::invokeMethod(FDocumentos.data(), "EscritVinculado", Q_RETURN_ARG(int, escrit));
  QMetaObject::invokeMethod(FDocumentos.data(), "CodigoVinculado", Q_RETURN_ARG(int, codigo));
  return escrit == FEscrit && codigo == FCodigo ? FDocumentos.data() : nullptr;
}

void TnKuxDPTransacao::descartarDocumentos() {
  if (FDocumentos) QMetaObject::invokeMethod(FDocumentos.data(), "DescartarPendencias");
}

QStringList TnKuxDPTransacao::PegarRelatorios() const {
  if (Session::current().PegarProduto() == 2)
    return {QStringLiteral("nKuxRRReciboTransacaoRecebimento"), QStringLiteral("nKuxRRReciboTransacaoPagamento")};
  return {QStringLiteral("ZuliRRReciboTransacaoPagamento")};
}

QString TnKuxDPTransacao::ImprimirRecibo() {
  if (!FAcoes.imprimirReciboVisivel) return {};
  const int produto = Session::current().PegarProduto();
  ReportRequest r;
  const QString data = Entidade().DataTransacao.toString(kData);
  if (produto == 2) {
    r.name = FOperacao == 1 ? QStringLiteral("nKuxRRReciboTransacaoRecebimento")
                            : QStringLiteral("nKuxRRReciboTransacaoPagamento");
    r.params = {{QStringLiteral("pCodigoEscrit"), QString::number(FEscrit)},
                {QStringLiteral("pDataInicial"), data},
                {QStringLiteral("pDataFinal"), data},
                {QStringLiteral("pCodigoAcerto"), QString::number(FCodigo)}};
  } else {
    r.name = QStringLiteral("ZuliRRReciboTransacaoPagamento");
    r.params = {{QStringLiteral("pCodigoEscrit"), QString::number(FEscrit)},
                {QStringLiteral("pCodigoAcerto"), QString::number(FCodigo)},
                {QStringLiteral("pCodigoPagarCab"), QString()},
                {QStringLiteral("pCodigoPagar"), QString()},
                {QStringLiteral("pCodigoPagBaixa"), QString()}};
    r.preview = false;
  }
  ReportTable tabela;
  tabela.title = QStringLiteral("Recibo da transação %1").arg(FCodigo);
  tabela.header << FStatus;
  tabela.columns = {{QStringLiteral("Lista"), Qt::AlignLeft, 16},
                    {QStringLiteral("Conta"), Qt::AlignLeft, 40},
                    {QStringLiteral("Título"), Qt::AlignLeft, 10},
                    {QStringLiteral("Movimento"), Qt::AlignLeft, 10},
                    {QStringLiteral("Valor"), Qt::AlignRight, 14}};
  for (const QString& linha : PegarSaidas()) {
    const QStringList partes = linha.split(QStringLiteral(" | "));
    if (partes.size() == 5) tabela.rows << partes;
  }
  tabela.totals = {QStringLiteral("Total"), QString(), QString(), QString(),
                   FormatarDecimal(Entidade().TotalOrigem().abs(), kMascara)};
  r.tables << tabela;
  return ReportService::current().print(r);
}

QString TnKuxDPTransacao::ImprimirResultado() { return ImprimirRecibo(); }

QStringList TnKuxDPTransacao::PegarSaidas() const {
  QStringList s{FStatus};
  if (!FPainelAlteracao.isEmpty()) s << FPainelAlteracao;
  const auto linhas = [&s](const QString& lista, const QList<TConta*>& contas) {
    for (const TConta* c : contas) {
      s << QStringList{lista, QStringLiteral("%1 %2").arg(c->CodigoConta).arg(c->DescrConta),
                       c->Titulo ? QString::number(c->Titulo->CodigoTitulo) : QString(),
                       descricaoMovimento(c->TipoMovimento), FormatarDecimal(c->ValorConta, kMascara)}
               .join(QStringLiteral(" | "));
      // Each line's charges, cheques and shares, indented under it.
      QStringList encargos;
      for (const auto& [nome, valor] : {std::pair{"Juros", &c->ValorJuro}, std::pair{"Multa", &c->ValorMulta},
                                        std::pair{"Desconto", &c->ValorDesconto}, std::pair{"Tarifa", &c->ValorTarifa},
                                        std::pair{"Troco", &c->ValorTroco}})
        if (!valor->isZero())
          encargos << QStringLiteral("%1 %2").arg(QLatin1String(nome), FormatarDecimal(*valor, kMascara));
      if (!encargos.isEmpty()) s << QStringLiteral("  Encargos: ") + encargos.join(QStringLiteral(", "));
      for (const auto& ch : c->Cheques())
        if (ch->Estado != 2)
          s << QStringLiteral("  Cheque: %1 | status %2 | %3")
                   .arg(ch->NumeroCheque)
                   .arg(ch->StatusCheque)
                   .arg(FormatarDecimal(ch->Valor, kMascara));
      for (const auto& r : c->Rateios())
        if (r->Estado != 2)
          s << QStringLiteral("  Rateio: %1 | %2").arg(r->CodigoCentroCusto).arg(FormatarDecimal(r->Valor, kMascara));
    }
  };
  const TTransacao& t = Entidade();
  linhas(QStringLiteral("Origem"), t.ContasOrigem());
  linhas(QStringLiteral("Origem Calculada"), t.ContasOrigemCalc());
  linhas(QStringLiteral("Destino"), t.ContasDestino());
  s << QStringLiteral("Total das Origens: %1").arg(TextoTotalOrigem())
    << QStringLiteral("Total dos Destinos: %1").arg(TextoTotalDestino())
    << QStringLiteral("Saldo: %1").arg(TextoSaldo());
  return s;
}

static const ClassRegistrar registro{{
    .name = "TnKuxDPTransacao",
    .kind = "DP",
    .create = fabrica<TnKuxDPTransacao>,
    .menus = {{.category = KuxPkPbMenu::Movimentos02_AreaDeTrabalho_Transacao,
               .caption = "Transação",
               .index = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
    .dono = "TnKuxDPAreaTrabalho",
}};
