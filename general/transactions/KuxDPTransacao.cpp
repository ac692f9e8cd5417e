/*
 * Runs the page on which one financial transaction is entered, edited, saved, cancelled or
 * deleted, and opens the companions that work on its lines. Parameters flow into the header fields
 * through lerCabecalho, from there into the shared entity through resetarEntidade, and the
 * entity's lines reach the grid rows through FLinhas.Preencher. Executar is the entry point and
 * fixes the order: settle unsaved changes, validate, empty the rows, reset, load, fill, then work
 * out which actions are enabled. The change flag links the rest: line companions set it, a
 * successful save clears it, and FecharJanela consults it before the page is reused. FCodigo tells
 * a new transaction (0) from a stored one and decides which rights, queries and actions apply.
 */
#include "KuxDPTransacao.h"
#include "KuxDPTransacaoComum.h"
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
using namespace kux::transacao;

TnKuxDPTransacao::TnKuxDPTransacao(QObject* parent) : TnDMPowerParamTab(parent) {
  FNaoCriarTrans = true;  // the entity writes in transactions of its own
  SetMsgTreeExibir(true);
  SetActionGravar(true);
  SetActionCancelar(true);
  SetPesquisa(false);
  CriarTab(QStringLiteral("Lançamentos"));
  // Holds a single row with the office and code of the page's transaction. Executar writes it, and
  // esvaziarParaNova edits that row back to code 0, so it relies on Executar having run first.
  CdsAcerto.setFieldDefs(
      {{.name = "CodigoEscrit", .type = FieldType::Integer}, {.name = "CodigoAcerto", .type = FieldType::Integer}});
  CdsAcerto.setLogChanges(false);
  CdsAcerto.createDataSet();
}

// Both calls are static: the entity and the lists are not members of this object, so they have to
// be released by hand when the page goes.
TnKuxDPTransacao::~TnKuxDPTransacao() {
  TTransacao::Destruir();
  TListaCds::Destruir();
}

void TnKuxDPTransacao::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  const bool produto0 = Session::current().PegarProduto() == 0;
  // Required in all products but visible in product 0 alone; elsewhere the value has to arrive
  // without the user typing it.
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
    // The type condition is always present, while the office is added, as a bound value, only when
    // one is filled in. With no office the search covers the transactions of all offices.
    auto consulta = CriarDMNovoAs<TnDMLookup>(QStringLiteral("TnKuxDCKuxAcerto"));
    QStringList condicoes{QStringLiteral("T_T.TIPOACERTO <> %1").arg(static_cast<int>(kux::TTipoAcerto::taNegociacao))};
    QVariantList binds;
    if (const qint64 escrit = Param(QStringLiteral("pCodigoEscrit")).GetAsInteger(); escrit > 0) {
      condicoes << QStringLiteral("T_T.CODIGOESCRIT = ?");
      binds << escrit;
    }
    consulta->AbrirCondicao(condicoes.join(QStringLiteral(" and ")), binds);
    // A modal result of 1 means a row was chosen; any other result leaves the code already in the
    // parameter untouched.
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
  // The default is "0"; npqPowerParamParamChange enables the option and makes it required when it
  // applies.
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
  // Hidden channel for a caller that wants titles marked on opening, as "office|a|b|" items
  // separated by ";". lerCabecalho takes the text and clears the parameter, so a list serves one
  // run.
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
  // The value goes back to "0" before the option is disabled, so a disabled option never keeps a 1
  // from an earlier choice. It is required exactly while it is enabled.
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
    // With a code present the operation comes from the stored row, so the user cannot pick
    // another; clearing the code to 0 opens it again.
    Param(QStringLiteral("pTipoOper")).SetEnabled(codigo == 0);
    // A stored transaction is keyed by office and code together, so nothing is looked up until
    // both are positive.
    if (codigo > 0 && escrit > 0) {
      QSqlQuery q = nDMConexao().ExecuteQuery(
          QStringLiteral("select FINALIDADEACERTO, DATAACERTO from KUXACERTO where CODIGOESCRIT = ? and "
                         "CODIGOACERTO = ?"),
          {escrit, codigo});
      // A missing row, or one whose operation is 0, leaves the parameters as they are. The missing
      // row is reported later, by ValidarDado.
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

// Copies the parameters into the fields that the other methods read. It must run again after a
// parameter is changed in code, as ValidarDado does once it has set the stored operation.
void TnKuxDPTransacao::lerCabecalho() {
  FEscrit = static_cast<int>(Param(QStringLiteral("pCodigoEscrit")).GetAsInteger());
  FPessoa = static_cast<int>(Param(QStringLiteral("pCodigoPessoaFin")).GetAsInteger());
  FCodigo = static_cast<int>(Param(QStringLiteral("pCodigoAcerto")).GetAsInteger());
  FOperacao = static_cast<int>(Param(QStringLiteral("pTipoOper")).GetAsInteger());
  // An operation outside 1 to 3 becomes 1, the parameter's default, which keeps the cast to the
  // entity's enumeration in resetarEntidade within range.
  if (FOperacao < 1 || FOperacao > 3) FOperacao = 1;
  FData = Param(QStringLiteral("pDataOper")).GetAsDate();
  // One transaction per title applies to new entries alone: with the option at 1 and code 0 this
  // is true, with the option at 1 and code 57 it is false.
  FUmaPorTitulo = Param(QStringLiteral("pGerarUmaTransacaoPorTitulo")).GetAsInteger() == 1 && FCodigo == 0;
  TnpqParamItem& lista = Param(QStringLiteral("pListaTitulosBaixar"));
  // An empty parameter leaves FTitulosBaixar alone. That matters because Executar reaches this
  // method twice, first through ValidarDado: the first pass takes the list and clears the
  // parameter, and the second must not wipe what was taken before resetarEntidade has used it.
  if (!lista.isEmpty()) {
    FTitulosBaixar = lista.GetAsString();
    lista.Clear();
  }
}

// Empties the entity and fills its header from the fields, so lerCabecalho has to run first and
// FCodigo must already hold its final value. The stored lines are not read here; Executar calls
// CarregarTransacao for that.
void TnKuxDPTransacao::resetarEntidade() {
  TTransacao& t = Entidade();
  t.Clear();
  {
    // The inner block ends the guard's life as soon as the rows are emptied, so mirroring is back
    // for the code that follows.
    const auto guarda = FLinhas.SemEspelhar();
    FLinhas.cdsOrigemUnif.emptyDataSet();
  }
  // A receipt in product 0 starts as a billing integration; other combinations start as a plain
  // transaction.
  const bool faturamento = Session::current().PegarProduto() == 0 && FOperacao == 1;
  t.TipoAcerto = faturamento ? kux::TTipoAcerto::taIntegracaoFaturamento : kux::TTipoAcerto::taTransacao;
  FMarcaRecebimento = false;
  if (faturamento) {
    // A new billing receipt is marked at once. A stored one is marked only if at least one of its
    // linked receipts has ORIGEMDADO 4. Executar uses the mark to decide whether the origins of a
    // type 7 transaction stay open.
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
    // "12|a|b|" splits into four parts, the last one empty, and gives office 12. "12|a|b" splits
    // into three, so toInt is not called and ok stays false; "x|a|b|" has four parts but fails the
    // conversion.
    const int escrit = campos.size() < 4 ? 0 : campos.at(0).trimmed().toInt(&ok);
    // A field without its closing "|", or no office: reported when the titles are marked.
    if (!ok) {
      FTitulosInvalidos << item;
      continue;
    }
    t.ListaTitulosBaixar.push_back({escrit, campos.at(1), campos.at(2)});
  }
  // Used up here, so the resets that follow a save, a cancel or a deletion do not put the same
  // titles on the list again.
  FTitulosBaixar.clear();
  t.CodigoEscrit = FEscrit;
  t.CodigoTransacao = FCodigo;
  t.DataTransacao = FData;
  t.Finalidade = static_cast<kux::TFinalidadeAcerto>(FOperacao);
  t.CodigoPessoaFin = FPessoa;
}

// The tree is cleared first and so shows the messages of the latest entity operation alone; blank
// messages are skipped.
void TnKuxDPTransacao::mostrarMensagens() {
  LimparMsgTreeLista();
  for (const kux::TMensagem& m : Entidade().Mensagens())
    if (!m.Mensagem.trimmed().isEmpty()) MsgTree(m.Tipo, m.Mensagem);
}

void TnKuxDPTransacao::iniciarNovaTransacao() {
  FLinhas.SetListaAtiva(Lista::Origens);
  const auto guarda = FLinhas.SemEspelhar();
  // A receipt whose origins already add up to something other than zero only lacks its
  // destination, so the focus goes there: origins of 150.00 in operation 1 skip the blank row. In
  // the other cases an empty origin row is opened for typing and stays unposted until the user or
  // FecharPendentes closes it.
  if (!(FOperacao == 1 && !FLinhas.CdsOrigem.isEmpty() && Entidade().TotalOrigem().abs().sign() > 0)) {
    FLinhas.CdsOrigem.append();
    focar(Lista::Origens, QStringLiteral("CODIGOCONTA"));
  } else {
    focar(Lista::Destinos, QStringLiteral("CODIGOCONTA"));
  }
}

void TnKuxDPTransacao::escreverStatus() {
  QString s;
  // The office is part of the status only where the user can both see and change it.
  if (Param(QStringLiteral("pCodigoEscrit")).enabled() && Param(QStringLiteral("pCodigoEscrit")).visible())
    s += QStringLiteral("Escritório: %1 | ").arg(FEscrit);
  s += QStringLiteral("Operação: %1 | ").arg(kux::TKuxListDescricao::DescricaoFinalidadeAcertoExtenso(FOperacao));
  s += QStringLiteral("Data: ") + Param(QStringLiteral("pDataOper")).GetAsString();
  // Cleared up front, so that a new transaction does not keep the change note of the one shown
  // before.
  FTela.painelAlteracao.clear();
  if (FCodigo == 0) {
    s += QStringLiteral(" | Origem Dado: Digitado");
  } else {
    // The left join keeps the transaction's row even when its user no longer exists; the name is
    // then empty.
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select A.ORIGEMDADO, A.DATAHORAALTERACAO, U.NOMEUSUARIO from KUXACERTO A left join USUARIO U"
                       " on U.CODIGOUSUARIO = A.CODIGOUSUARIO where A.CODIGOESCRIT = ? and A.CODIGOACERTO = ?"),
        {FEscrit, FCodigo});
    if (q.next()) {
      const int origem = q.value(0).toInt();
      // Origin 2 shows as typed, 3 as imported and any other positive value as automatic; 0 or
      // null adds nothing to the status.
      if (origem > 0)
        s += QStringLiteral(" | Origem Dado: ") + (origem == 2   ? QStringLiteral("Digitado")
                                                   : origem == 3 ? QStringLiteral("Importado")
                                                                 : QStringLiteral("Automático"));
      const QDateTime quando = q.value(1).toDateTime();
      if (quando.isValid())
        FTela.painelAlteracao = QStringLiteral("Última Alteração de %1 em %2")
                                    .arg(q.value(2).toString(), quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    }
  }
  FTela.status = s;
}

// Sets the actions that depend on the operation and on the origins being locked. It can take the
// delete action away but never grants it, so a caller that wants it enabled sets it beforehand.
// The cheque flag set here is provisional: atualizarAcoes replaces it according to the current
// row.
void TnKuxDPTransacao::aplicarBloqueio() {
  FTela.acoes.titulos = FOperacao != 3 && !FTela.origensBloqueadas;
  FTela.acoes.cheques = !FTela.origensBloqueadas;
  // A billing integration keeps its delete action even with locked origins.
  if (FTela.origensBloqueadas && Entidade().TipoAcerto != kux::TTipoAcerto::taIntegracaoFaturamento)
    FTela.acoes.excluir = false;
  FTela.acoes.captionTitulos = FOperacao == 1   ? QStringLiteral("Contas a Receber")
                               : FOperacao == 2 ? QStringLiteral("Contas a Pagar")
                                                : QStringLiteral("Desativado");
}

// Works out the actions that depend on the current row of the active list. The companion methods
// call it again before they trust a flag, because the row may have changed since the last call.
void TnKuxDPTransacao::atualizarAcoes() {
  const Dataset& ds = FLinhas.dataset(FLinhas.ListaAtiva());
  // A row still being inserted counts as a row although the dataset is otherwise empty. With no
  // row at all the value and the mode are taken as zero, which turns the row actions off.
  const bool temLinha = !ds.isEmpty() || editando(ds);
  const Decimal valor = temLinha ? ds[QStringLiteral("VALOR")].asDecimal() : Decimal();
  const int mod = temLinha ? static_cast<int>(ds[QStringLiteral("MODALIDADECONTA")].asInteger()) : 0;
  FTela.acoes.detalhamento = valor.sign() > 0;
  TConta* c = FLinhas.LinhaDoRegistro(FLinhas.ListaAtiva());
  FTela.acoes.rateio = valor.sign() > 0 && c && c->GetTemRateioCentroCusto();
  // Accounting integration needs a stored transaction, since the module it opens is given the
  // transaction's code.
  FTela.acoes.integracao = FCodigo > 0 && Entidade().GetPodeContabilizar();
  // Modes 2 and 3 allow cheques in any list. Mode 4 allows them too, except on a destination of a
  // receipt: there, with operation 1, the flag is false.
  bool cheques = false;
  if (FLinhas.ListaAtiva() == Lista::Destinos)
    cheques = mod == 2 || mod == 3 || (mod == 4 && FOperacao != 1);
  else
    cheques = mod == 2 || mod == 3 || mod == 4;
  FTela.acoes.cheques = cheques && !FTela.origensBloqueadas;
}

void TnKuxDPTransacao::ValidarDado() {
  TnDMPowerParamTab::ValidarDado();
  lerCabecalho();
  // The action numbers used on this page are 0 to read, 1 to create, 2 to change and 3 to delete.
  // The parameter name passed along tells the user which field the refusal belongs to.
  const auto direito = [this](int acao, const QString& item) {
    if (!kux::UsuarioTemDireito(acao, FOperacao))
      throw EnParam(item, TKuxMensagens::UsuarioSemDireito(acao, FOperacao));
  };
  if (FCodigo < 1) {
    direito(1, QStringLiteral("pTipoOper"));
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select DATAINICIOUTILKUX from KUXCFGFINANCEIRO where CODIGOESCRIT = ?"), {FEscrit});
    // An office without a configuration row, or with a null start date, has no lower limit. A date
    // equal to the start is accepted; the day before is refused.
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
  // FOperacao still holds what the parameter said, so it is read again before the right is
  // checked. If the page said 1 and the row holds 2, the check is made for 2.
  lerCabecalho();
  direito(0, QStringLiteral("pCodigoAcerto"));
}

void TnKuxDPTransacao::Executar() {
  TnDMPowerParamTab::Executar();
  // With unsaved changes that were not saved, the run stops here and the page keeps its current
  // transaction. No error is raised, so a caller that depends on the new one has to check, as
  // RecriarContabilizacoes does.
  if (!FecharJanela()) return;
  // Callers that drive the page by name run it without the parameter
  // checks: the rights, the start of cash control and the stored row's
  // operation hold for them too.
  ValidarDado();
  FTela.origensBloqueadas = false;
  {
    const auto guarda = FLinhas.SemEspelhar();
    // A row in edit is cancelled before its dataset is emptied, and the guard keeps this clearing
    // from being mirrored.
    for (Dataset* ds : {&FLinhas.CdsOrigem, &FLinhas.CdsDestino, &FLinhas.CdsOrigemCalc, &FLinhas.cdsOrigemUnif}) {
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
  // Set after resetarEntidade, which clears the entity and does not copy this option.
  t.GerarUmaTransacaoPorTitulo = FUmaPorTitulo;
  FLinhas.CarregarCache(false);
  FTela.titulosVisiveis = FOperacao != 3;
  if (FCodigo > 0) {
    t.CarregarTransacao();
    mostrarMensagens();
    // The transaction moves to the date the page names.
    if (FData.isValid()) t.DataTransacao = FData;
  }
  FLinhas.Preencher();
  escreverStatus();
  // Order matters from here on: the flags start from their defaults, the delete action is granted,
  // aplicarBloqueio may withdraw it, and atualizarAcoes comes last to adjust the row actions.
  FTela.acoes = Acoes{};
  if (FCodigo == 0)
    iniciarNovaTransacao();
  else
    focar(Lista::Origens, QStringLiteral("CODIGOCONTA"));
  FTela.acoes.excluir = FCodigo > 0;
  SetTemAlteracao(false);
  const int tipo = static_cast<int>(t.TipoAcerto);
  // The type is read after the load rather than before it. Types 5, 6 and 8 lock the origins; type
  // 7 locks them unless FMarcaRecebimento is set. The button for integration titles shows for 5 to
  // 8 whether or not the origins are locked.
  FTela.origensBloqueadas = tipo == 5 || tipo == 6 || tipo == 8 || (tipo == 7 && !FMarcaRecebimento);
  FTela.acoes.titulosIntegracaoVisivel = tipo >= 5 && tipo <= 8;
  const int produto = Session::current().PegarProduto();
  // Receipts are printed for stored transactions: in product 2 for operations 1 and 2, in product
  // 0 for operation 2 alone. ImprimirRecibo relies on this when it picks a report.
  FTela.acoes.imprimirReciboVisivel =
      FCodigo > 0 && ((produto == 2 && (FOperacao == 1 || FOperacao == 2)) || (produto == 0 && FOperacao == 2));
  aplicarBloqueio();
  atualizarAcoes();
  if (FCodigo > 0) {
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select DATAACERTO from KUXACERTO where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
        {FEscrit, FCodigo});
    // The flag was cleared above, after the filling. If the row is stored on the 10th and the page
    // names the 15th, the entity already carries the 15th, so the page must count as changed for
    // the move to be saved.
    if (q.next() && q.value(0).toDate() != FData) SetTemAlteracao(true);
    FTela.acoes.documentos = true;
  }
  t.CancelarCheques = FOperacao == 3;
  avisar();
}

// With titles waiting on a new receipt or payment, AbrirTitulos marks them and also reports the
// malformed items. Otherwise the malformed items are reported here. Either way the list is
// cleared, so an item is not reported twice.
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

// Without a screen nobody opens the title selection by hand, so the titles a caller asked for are
// marked as the run concludes.
void TnKuxDPTransacao::ConcluirSemTela() { MarcarTitulosPendentes(); }

void TnKuxDPTransacao::AbrirTitulos() {
  if (FOperacao == 3) return;
  if (FTela.origensBloqueadas) throw Error(TKuxMensagens::TransacaoBloqueada());
  // Rows still in edit are closed before the count and the total are taken, so the comparison
  // further down starts from what the user typed.
  FLinhas.FecharPendentes();
  TTransacao& t = Entidade();
  // The date and the option are handed over as local copies that the selection can change. They
  // are compared with the fields afterwards, and only a real difference is written back.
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
  // An invalid date coming back is ignored. A new one has to reach the parameter, the field and
  // the entity alike, because each is read separately later.
  if (data.isValid() && data != FData) {
    Param(QStringLiteral("pDataOper")).SetAsDate(data);
    FData = data;
    t.DataTransacao = data;
    escreverStatus();
    if (comOrigens) SetTemAlteracao(true);
  }
  TnpqParamItem& porTitulo = Param(QStringLiteral("pGerarUmaTransacaoPorTitulo"));
  // While the option is disabled, whatever the selection returned for it is ignored.
  if (porTitulo.enabled() && (umaPorTitulo == 1) != FUmaPorTitulo) {
    porTitulo.SetAsInteger(umaPorTitulo);
    FUmaPorTitulo = umaPorTitulo == 1 && FCodigo == 0;
    t.GerarUmaTransacaoPorTitulo = FUmaPorTitulo;
    if (comOrigens) SetTemAlteracao(true);
  }
  t.RecalcularTotais();
  // A different number of origins or a different total marks the page as changed; opening the
  // selection and leaving it as it was does not.
  if (t.ContasOrigem().size() != antes || t.TotalOrigem() != totalAntes) SetTemAlteracao(true);
  FLinhas.Preencher();
  // A new receipt of one client: the cash account of the client's contract
  // is proposed, drawn grey until the user picks another.
  QList<int> clientes;
  // Lines without a title are skipped and each client counts once, so two titles of the same
  // client still allow the proposal below while titles of two clients do not.
  for (const TConta* c : t.ContasOrigem())
    if (c->Titulo && !clientes.contains(c->Titulo->CodigoPessoaFin)) clientes << c->Titulo->CodigoPessoaFin;
  // 0 stands for no proposal, whether a condition fails or the client's contract yields no
  // account. An existing destination also blocks it, so a user's choice is not replaced.
  const int conta = FOperacao == 1 && FCodigo == 0 && comOrigens && t.TotalOrigem().abs().sign() > 0 &&
                            t.ContasDestino().isEmpty() && clientes.size() == 1
                        ? kux::ContaCaixaContratoCliente(FEscrit, clientes.front())
                        : 0;
  if (conta > 0) {
    // The destination is created in the entity first and the row is then copied from it. The guard
    // keeps that copying from being mirrored back, and the row takes index 1 because the dataset
    // has just been emptied.
    TConta& d = t.NovaContaDestino();
    d.SetCodigoConta(conta);
    const auto guarda = FLinhas.SemEspelhar();
    FLinhas.CdsDestino.emptyDataSet();
    FLinhas.CdsDestino.append();
    FLinhas.CdsDestino[QStringLiteral("INDICE")].setValue(1);
    FLinhas.CopiarParaRegistro(Lista::Destinos, d);
    FLinhas.CdsDestino[QStringLiteral("ContaSugerida")].setValue(1);
    FLinhas.ProporDestino();
    FLinhas.CdsDestino.post();
    FLinhas.SetListaAtiva(Lista::Destinos);
    FLinhas.LembrarConta(Lista::Destinos, conta);
    focar(Lista::Destinos, QStringLiteral("CODIGOCONTA"));
  } else {
    FLinhas.SetListaAtiva(Lista::Origens);
    focar(Lista::Origens, QStringLiteral("CODIGOCONTA"));
  }
  atualizarAcoes();
  avisar();
}

void TnKuxDPTransacao::AbrirTitulosIntegracao() {
  // Follows the visibility flag that Executar derives from the transaction type; an empty class
  // name means there is no screen for it and nothing opens.
  if (!FTela.acoes.titulosIntegracaoVisivel) return;
  const QString classe = KuxPkPbFuncoes::ClasseTitulosIntegracao(Entidade());
  if (!classe.isEmpty()) KuxPkPbFuncoes::AbrirTransacaoTitulo(classe);
}

void TnKuxDPTransacao::AbrirDetalhamento() {
  if (Entidade().EhRecebimentoFaturamento() && FLinhas.ListaAtiva() != Lista::Destinos)
    throw Error(QStringLiteral(
        "Para acessar o detalhamento, por favor abra a tela de títulos (Shift+Ctrl+T), selecione um dos registros e "
        "clique no botão \"Detalhamento\" (F6) "));
  Dataset& ds = FLinhas.dataset(FLinhas.ListaAtiva());
  // A row without an account has nothing to detail, so the call ends silently.
  if (ds[QStringLiteral("CODIGOCONTA")].isNull()) return;
  // Posted before the line is fetched, so the companion works on the values just typed.
  if (editando(ds)) ds.post();
  TConta* c = FLinhas.LinhaDoRegistro(FLinhas.ListaAtiva());
  if (!c) return;
  QDate data = FData;
  KuxPkPbFuncoes::AbrirDetalhamento(*c, static_cast<int>(FLinhas.ListaAtiva()), data);
  // Counts as a change once the companion has been opened, even if nothing was altered in it.
  SetTemAlteracao(true);
  if (data.isValid() && data != FData) {
    Param(QStringLiteral("pDataOper")).SetAsDate(data);
    FData = data;
    Entidade().DataTransacao = data;
    escreverStatus();
    if (!Entidade().ContasOrigem().isEmpty()) SetTemAlteracao(true);
  }
  FLinhas.Preencher();
  atualizarAcoes();
  avisar();
}

void TnKuxDPTransacao::AbrirRateioCentroCusto() {
  atualizarAcoes();
  if (!FTela.acoes.rateio) return;
  Dataset& ds = FLinhas.dataset(FLinhas.ListaAtiva());
  if (editando(ds)) ds.post();
  TConta* c = FLinhas.LinhaDoRegistro(FLinhas.ListaAtiva());
  if (!c) return;
  // The line takes the row's index before the companion opens, so both refer to the same position.
  c->Indice = static_cast<int>(ds[QStringLiteral("INDICE")].asInteger());
  KuxPkPbFuncoes::AbrirRateioCentroCusto(*c, static_cast<int>(FLinhas.ListaAtiva()), FEscrit);
  depoisDoCompanheiro();
}

void TnKuxDPTransacao::AbrirCheques() {
  atualizarAcoes();
  // The list of calculated origins is refused here, even when the row's mode would allow cheques.
  if (!FTela.acoes.cheques || FLinhas.ListaAtiva() == Lista::OrigensCalc) return;
  Dataset& ds = FLinhas.dataset(FLinhas.ListaAtiva());
  if (editando(ds)) ds.post();
  TConta* c = FLinhas.LinhaDoRegistro(FLinhas.ListaAtiva());
  if (!c) return;
  KuxPkPbFuncoes::AbrirChequesTransacao(*c, static_cast<int>(FLinhas.ListaAtiva()), FData);
  depoisDoCompanheiro();
}

// What a companion changed in a line shows on the rows and counts as a change.
void TnKuxDPTransacao::depoisDoCompanheiro() {
  FLinhas.Preencher();
  SetTemAlteracao(true);
  atualizarAcoes();
  avisar();
}

// Tells whether the page may be discarded. Button 0 is "Sim"; "Não" or any other answer returns
// false and keeps the page with its changes. An error while saving becomes a message in the tree
// instead of reaching the caller.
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
  // The right to change applies to stored transactions; the right to create was already checked by
  // ValidarDado when the page was run.
  if (FCodigo > 0) kux::ValidarUsuarioTemDireito(2, FOperacao);
  FLinhas.FecharPendentes();
  TTransacao& t = Entidade();
  // The save validates in its own database transaction and refuses with the
  // checks' messages: a check before it would read everything twice.
  const bool salvo = t.Salvar();
  mostrarMensagens();
  // A refused save leaves the lines, the code and the change flag as they were, so the user can
  // correct and save again.
  if (!salvo) {
    avisar();
    return;
  }
  SetTemAlteracao(false);
  // The documents typed before the first save take the new code.
  if (DataModule* docs = documentosDaPagina()) {
    // documentosDaPagina matches the documents by FCodigo, still 0 for a first save, so this must
    // happen before FCodigo changes; the new code goes as an argument. A returned text is an
    // error, raised when the transaction itself is already stored.
    QString erro;
    QMetaObject::invokeMethod(docs, "GravarPendencias", Q_RETURN_ARG(QString, erro), Q_ARG(int, t.CodigoTransacao));
    if (!erro.isEmpty()) throw Error(erro);
  }
  if (Session::current().ModoTeste()) {
    // The saved transaction stays on the screen with its code.
    FCodigo = t.CodigoTransacao;
    {
      // Events are held back so that writing the code does not run the parameter change handler,
      // which would look the transaction up again.
      ParametrosSemEventos semEventos(npqPowerParam);
      Param(QStringLiteral("pCodigoAcerto")).SetAsInteger(FCodigo);
    }
    FTela.acoes.excluir = FCodigo > 0;
    escreverStatus();
    avisar();
    return;
  }
  // esvaziarParaNova resets the action flags, so aplicarBloqueio has to follow it. The change flag
  // is cleared once more at the end, so that the blank row just opened does not count as an edit.
  esvaziarParaNova();
  aplicarBloqueio();
  escreverStatus();
  iniciarNovaTransacao();
  SetTemAlteracao(false);
  avisar();
}

// The page left without a transaction: no code, the entity and its lines empty.
void TnKuxDPTransacao::esvaziarParaNova() {
  {
    ParametrosSemEventos semEventos(npqPowerParam);
    Param(QStringLiteral("pCodigoAcerto")).Clear();
  }
  // Zeroed before resetarEntidade, which copies it into the entity and uses it to decide on the
  // receipt mark.
  FCodigo = 0;
  CdsAcerto.edit();
  CdsAcerto[QStringLiteral("CodigoAcerto")].setValue(0);
  CdsAcerto.post();
  resetarEntidade();
  FLinhas.Preencher();
  // All flags return to their defaults; callers run aplicarBloqueio next to set those that depend
  // on the operation.
  FTela.acoes = Acoes{};
}

void TnKuxDPTransacao::actCancelarExecute(QObject* sender) {
  TnDMPowerParamTab::actCancelarExecute(sender);
  descartarDocumentos();
  {
    ParametrosSemEventos semEventos(npqPowerParam);
    Param(QStringLiteral("pCodigoAcerto")).Clear();
  }
  {
    const auto guarda = FLinhas.SemEspelhar();
    for (Dataset* ds : {&FLinhas.CdsOrigem, &FLinhas.CdsDestino})
      if (editando(*ds)) ds->cancel();
  }
  // The code parameter has just been cleared, so this makes FCodigo 0 while the office, operation,
  // date and person stay as the page shows them. The page is then ready for a new entry of the
  // same kind.
  lerCabecalho();
  resetarEntidade();
  FLinhas.Preencher();
  SetTemAlteracao(false);
  FTela.origensBloqueadas = false;
  FTela.acoes = Acoes{};
  aplicarBloqueio();
  escreverStatus();
  iniciarNovaTransacao();
  avisar();
}

void TnKuxDPTransacao::ExcluirTransacao() {
  // Lack of the right is refused before the button's state is looked at, and before the user is
  // asked anything.
  kux::ValidarUsuarioTemDireito(3, FOperacao);
  if (!FTela.acoes.excluir) return;
  if (Dialogs::current().nMessageDlg(Vdconsts::text("KuxSRemoverTransacao"), DlgKind::Confirmation,
                                     {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    return;
  TTransacao& t = Entidade();
  // The check leaves its reasons in the entity's messages; a single one is enough to stop the
  // deletion and be shown.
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
    // Same sequence as after a save, with the origins unlocked first, since a lock belonged to the
    // deleted transaction and aplicarBloqueio reads it.
    esvaziarParaNova();
    FTela.origensBloqueadas = false;
    aplicarBloqueio();
    escreverStatus();
    SetTemAlteracao(false);
    iniciarNovaTransacao();
  }
  focar(Lista::Origens, QStringLiteral("CODIGOCONTA"));
  avisar();
}

// Returns the accounting module prepared for this transaction, or null when the action is
// disabled, the class is not registered or the created module is of another kind. Callers have to
// test for null.
TnDMPowerParam* TnKuxDPTransacao::AbrirIntegracaoContabil() {
  atualizarAcoes();
  if (!FTela.acoes.integracao) return nullptr;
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
  // Added when the module does not declare it, because the transaction's code is written to it
  // unconditionally below. The other parameters are filled only if the module has them.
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
  // Loading waits until the parameters are filled, and happens for a newly created module alone;
  // one found again through its suffix keeps what it already holds.
  if (criado && FCodigo > 0) QMetaObject::invokeMethod(modulo, "CarregarContabilizacao");
  return modulo;
}

// Expects the page's parameters to name the transaction already. It runs the page, then rebuilds
// the accounting entries and adjusts their histories, each if requested. The rebuild comes first,
// so the histories are adjusted on the entries it leaves.
void TnKuxDPTransacao::RecriarContabilizacoes(const TnAjusteHistoricosReq& req) {
  Executar();
  // Executar can return without loading, for instance when unsaved changes are kept, so both the
  // page and the entity must hold the requested code before any entry is touched.
  if (FCodigo != req.CodigoAcerto || Entidade().CodigoTransacao != req.CodigoAcerto)
    throw Error(kux::TKuxMensagens::TransacaoNaoLocalizada());
  TnDMConexao& con = nDMConexao();
  if (req.RefazerContabilizacao) {
    TnDMPowerParam* modulo = AbrirIntegracaoContabil();
    if (!modulo)
      throw Error(QStringLiteral("A contabilização da transação Nº %1 não pode ser refeita: o escritório não "
                                 "contabiliza suas transações ou o módulo contábil não está disponível.")
                      .arg(req.CodigoAcerto));
    // A module without the method for redoing is asked to generate the entries instead.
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
      // The first history that starts with the prefix, in key order, becomes the text of all
      // entries. With prefix "Ref" and histories "Pago" and "Ref 12", both end as "Ref 12".
      if (!achou && q.value(1).toString().startsWith(req.PrefixoComplemento)) {
        complemento = q.value(1).toString();
        achou = true;
      }
    }
    // No match for a given prefix raises before the first update. With an empty prefix nothing is
    // updated.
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
  // Remembered so that a later save, cancel or deletion can reach the documents. For a transaction
  // not yet saved the link is made with code 0, and the save passes the real one.
  FDocumentos = &docs;
  QMetaObject::invokeMethod(&docs, "VincularTransacao", Q_ARG(int, FEscrit), Q_ARG(int, FCodigo));
  return &docs;
}

// Documents waiting to be stored count as a change of the page, so closing it asks and saving
// writes them. When the page is already marked there is no need to ask the module.
void TnKuxDPTransacao::DepoisDocumentos() {
  DataModule* docs = documentosDaPagina();
  if (!docs || GetTemAlteracao()) return;
  bool pendentes = false;
  QMetaObject::invokeMethod(docs, "TemPendencias", Q_RETURN_ARG(bool, pendentes));
  if (pendentes) SetTemAlteracao(true);
}

DataModule* TnKuxDPTransacao::documentosDaPagina() const {
  if (!FDocumentos) return nullptr;
  // The starting -1 matches no real office or code, so a module that does not answer is treated as
  // not belonging to this page. The same happens when it has been linked to another transaction
  // since.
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
  if (!FTela.acoes.imprimirReciboVisivel) return {};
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
    // The product 0 report also receives its other keys, left blank, so the office and the
    // transaction code alone select what is printed.
    r.params = {{QStringLiteral("pCodigoEscrit"), QString::number(FEscrit)},
                {QStringLiteral("pCodigoAcerto"), QString::number(FCodigo)},
                {QStringLiteral("pCodigoPagarCab"), QString()},
                {QStringLiteral("pCodigoPagar"), QString()},
                {QStringLiteral("pCodigoPagBaixa"), QString()}};
    r.preview = false;
  }
  ReportTable tabela;
  tabela.title = QStringLiteral("Recibo da transação %1").arg(FCodigo);
  tabela.header << FTela.status;
  tabela.columns = {{QStringLiteral("Lista"), Qt::AlignLeft, 16},
                    {QStringLiteral("Conta"), Qt::AlignLeft, 40},
                    {QStringLiteral("Título"), Qt::AlignLeft, 10},
                    {QStringLiteral("Movimento"), Qt::AlignLeft, 10},
                    {QStringLiteral("Valor"), Qt::AlignRight, 14}};
  for (const QString& linha : PegarSaidas()) {
    // An output line becomes a table row only if it splits into exactly five parts, one for each
    // column; lines of another shape are left out.
    const QStringList partes = linha.split(QStringLiteral(" | "));
    if (partes.size() == 5) tabela.rows << partes;
  }
  // The total fills the last of five cells to line up with the columns, and is the absolute sum of
  // the origins.
  tabela.totals = {QStringLiteral("Total"), QString(), QString(), QString(),
                   FormatarDecimal(Entidade().TotalOrigem().abs(), kMascara)};
  r.tables << tabela;
  return ReportService::current().print(r);
}

QString TnKuxDPTransacao::ImprimirResultado() { return ImprimirRecibo(); }

QStringList TnKuxDPTransacao::PegarSaidas() const { return FTela.Saidas(); }

// Registers the class by name as the program starts, which is how callers that know only the text
// "TnKuxDPTransacao" can create it. The dono entry names the desk class.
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
