/*
 * Lists a client's unbilled variable services, totals the ticked ones and hands them to a billing
 * run held inside this process. SelecionarServicoVariavel fills FServicos and the check list under
 * the same keys, and the total, the file import and Executar all find a service through that map.
 * Executar works in two steps: on the first page it only moves to the invoice page, and on the
 * second it copies the ticked rows to cdsServicosSelecionados and runs the billing. With a file
 * given, both steps happen in one call. The invoice page's parameters are cloned from the billing
 * run, so that run must be created before they are declared.
 */
#include "ZuliDPGerarFatPresumido.h"

#include <platform/componente.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/handles.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/parametros_periodo.h>

#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>

#include "ZuliPkMenus.h"

using namespace platform;

namespace {

const QString kServicos = QStringLiteral("pServicos");
const QString kTotal = QStringLiteral("pTotal");
const QString kArquivo = QStringLiteral("pArquivo");
const QString kGrupoNota = QStringLiteral("Geração Nota Fiscal");
// 1 << 20 is 1,048,576 bytes, the 1 MiB that the error message in MarcarDoArquivo names; change
// both together.
constexpr qint64 kTamanhoMaximoArquivo = 1 << 20;

// The billing run's parameters this process sets itself: left off its page.
const char* const kDoProcesso[] = {"pDataInicial",
                                   "pDataFinal",
                                   "pGerarValorServicoFixo",
                                   "pGerarValoresServicoVariavel",
                                   "pHonorarioBalanco",
                                   "pHBCodigoServicoEscrit",
                                   "pPorcentagem",
                                   "pServico",
                                   "pCliente",
                                   "pCodigoEscrit",
                                   "pRelatorioProcesso",
                                   "pFatPresumido"};

// Builds the key shared by FServicos, the check list and the imported file: 15/03/2024, service
// 12, sequence 3 gives "20240315|12|3". It must stay free of "=" and ";", since the list separates
// caption from value with the first and ticked values are joined with the second.
QString chave(const QDate& data, int servico, int seq) {
  return QStringLiteral("%1|%2|%3").arg(data.toString(QStringLiteral("yyyyMMdd"))).arg(servico).arg(seq);
}

QString formatar(const Decimal& v) { return FormatarDecimal(v, QStringLiteral("##,###,##0.00")); }

}  // namespace

TZuliDPGerarFatPresumido::TZuliDPGerarFatPresumido() {
  // Executar finds this wrapper again with findChild to make the handle for the billing run, so
  // the name here and the name there must match.
  new TnComponenteDataset(this, QStringLiteral("cdsServicosSelecionados"), cdsServicosSelecionados);
}

void TZuliDPGerarFatPresumido::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
  const int escritorio = gCodigoEscrit();
  // An office code of 0 leaves the field blank rather than showing 0.
  Param("pCodigoEscrit").SetAsString(escritorio != 0 ? QString::number(escritorio) : QString());
  Param("pCodigoCliente").Clear();
}

void TZuliDPGerarFatPresumido::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  AddParamEscritorio(params, 0);
  params.AddParam({.alias = "pCodigoCliente",
                   .caption = "Cliente",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 1,
                   .dictionary = "CODIGOCLIENTE",
                   .lookupClass = "THiroDCCliente",
                   .required = true});
  params.AddParam({.alias = kServicos,
                   .caption = "Serviços",
                   .kind = TnTipoParam::ntpCheckLista,
                   .position = 2,
                   .group = "Seleção",
                   .hint = "Serviços variáveis do cliente ainda não faturados"});
  params.AddParam({.alias = kTotal,
                   .caption = "Total",
                   .kind = TnTipoParam::ntpDecimal,
                   .position = 3,
                   .group = "Seleção",
                   .defaultValue = "0,00",
                   .readOnly = true});
  // Hidden from the page and meant for runs without a screen. Executar reads the file; a change of
  // this parameter only switches the page.
  params.AddParam({.alias = kArquivo,
                   .caption = "Arquivo",
                   .position = 4,
                   .group = "Seleção",
                   .hint = "Serviços a faturar, um por linha: data;serviço;sequência",
                   .visible = false});

  // The billing run's own invoice parameters, as it declares them.
  FFaturamento = CriarDMNovoAs<TnDMPowerParam>(QStringLiteral("TZuliDPGerarNotaFiscal"));
  QSet<QString> doProcesso;
  for (const char* a : kDoProcesso) doProcesso.insert(QString::fromLatin1(a).toLower());
  for (const TnpqParamItem* item : FFaturamento->npqPowerParam.items()) {
    // Aliases are compared in lower case, so a difference in case does not let one of the run's
    // private parameters onto the page. What the run itself hides stays hidden here too.
    if (doProcesso.contains(item->alias().toLower()) || !item->visible()) continue;
    // Flattens the run's choices back into the "caption=value;caption=value" text that AddParam
    // takes.
    QStringList lista;
    for (const ParamListItem& i : item->itens()) lista << i.caption + QLatin1Char('=') + i.value;
    // Series and first number start blank instead of taking the run's value, because they depend
    // on the office; npqPowerParamParamChange clears them again when it changes.
    const bool limpar =
        item->alias() == QLatin1String("pSerie") || item->alias() == QLatin1String("pNumeroInicialNota");
    params.AddParam({.alias = item->alias(),
                     .caption = item->caption(),
                     .kind = item->kind(),
                     .position = 100 + item->position(),
                     .group = kGrupoNota,
                     .dictionary = item->dictionary(),
                     .list = lista.join(QLatin1Char(';')),
                     .lookupClass = item->lookupClass(),
                     .required = item->required(),
                     .defaultValue = limpar ? QString() : item->GetAsString(),
                     .hint = item->hint(),
                     .enabled = item->enabled(),
                     .maxLength = item->maxLength(),
                     .validChars = item->validChars(),
                     .rangeMin = item->rangeMin(),
                     .rangeMax = item->rangeMax()});
    // Remembers which invoice fields the run demands, because SetPaginaAtiva will switch the flag
    // off and on and the flag alone could no longer tell.
    if (item->required()) FObrigatoriasNota << item->alias();
  }
  // The cash note's "..." is the billing run's own: it adds a field of the invoice to the text.
  if (TnpqParamItem* observacao = params.ParamUnCheck(QStringLiteral("pObservacaoCaixa")))
    observacao->SetOnButtonClick([this](TnpqParamItem& meu) {
      TnpqParamItem* dele = FFaturamento ? FFaturamento->npqPowerParam.ParamUnCheck(meu.alias()) : nullptr;
      if (!dele) return;
      FFaturamento->npqPowerParamParamEnter(*dele);  // the run binds its button as the field is entered
      // The text makes a round trip: the page's text goes to the run's parameter, its button edits
      // it there, and the result comes back to the page. Without the first copy, anything typed
      // here would be lost on the click.
      dele->SetAsString(meu.GetAsString());
      dele->ClicarBotao();
      meu.SetTextoControle(dele->GetAsString());
    });
  // Must come after the loop, since it looks up the aliases just added. With page 0 active it
  // lifts their required flags.
  SetPaginaAtiva(FPaginaAtiva);
}

// Does more than change tabs: the invoice fields are required on page 1 and optional on page 0.
// Code that moves between pages must go through here, not set FPaginaAtiva directly.
void TZuliDPGerarFatPresumido::SetPaginaAtiva(int pagina) {
  FPaginaAtiva = pagina;
  for (const QString& alias : FObrigatoriasNota) Param(alias).SetRequired(pagina == 1);
}

void TZuliDPGerarFatPresumido::npqPowerParamParamChange(TnpqParamItem& item) {
  TnDMPowerParam::npqPowerParamParamChange(item);
  const QString alias = item.alias();
  if (alias.compare(QLatin1String("pCodigoEscrit"), Qt::CaseInsensitive) == 0) {
    // Another office has its own series and numbering.
    Param("pSerie").Clear();
    Param("pNumeroInicialNota").Clear();
  }
  if (alias.compare(QLatin1String("pCodigoEscrit"), Qt::CaseInsensitive) == 0 ||
      alias.compare(QLatin1String("pCodigoCliente"), Qt::CaseInsensitive) == 0) {
    // Office and client each trigger a reload, whichever is filled first. While the other is still
    // blank the reload stops after emptying the list, so the order of typing does not matter.
    if (!item.isEmpty()) SelecionarServicoVariavel();
  } else if (alias == kServicos) {
    AtualizarTotal();
  } else if (alias == kArquivo && !item.GetAsString().trimmed().isEmpty()) {
    // Headless, the file is the selection: the invoice page is filled at once.
    SetPaginaAtiva(1);
  }
}

void TZuliDPGerarFatPresumido::SelecionarServicoVariavel() {
  // Map, list and total are emptied before the codes are checked, so an early return leaves no
  // services of a previous client to be ticked.
  FServicos.clear();
  Param(kServicos).SetItens(QString());
  Param(kTotal).SetAsString(QStringLiteral("0,00"));
  bool okE = false, okC = false;
  const int escrit = Param("pCodigoEscrit").GetAsString().trimmed().toInt(&okE);
  const int cliente = Param("pCodigoCliente").GetAsString().trimmed().toInt(&okC);
  if (!okE || !okC) return;
  // Unbilled means that both the invoice series and the invoice number are null.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select SV.DATASERVVAR, SV.CODIGOSERVICOESCRIT, SV.SEQSERVVAR, SV.QTDADESERVVAR, "
                     "SV.VALORUNITSERVVAR, SV.VALORTOTALSERVVAR, SV.OBSERVSERVVAR, SE.DESCRSERVICOESCRIT, "
                     "SE.TIPOSERVICO from SERVICOVARIAVEL SV join SERVICOESCRIT SE on SE.CODIGOSERVICOESCRIT = "
                     "SV.CODIGOSERVICOESCRIT where SV.CODIGOESCRIT = ? and SV.CODIGOCLIENTE = ? and SV.SERIENS is "
                     "null and SV.NUMERONS is null order by SV.DATASERVVAR, SV.CODIGOSERVICOESCRIT, SV.SEQSERVVAR"),
      {escrit, cliente});
  QStringList linhas;
  while (q.next()) {
    Servico s;
    s.data = q.value(0).toDate();
    s.servico = q.value(1).toInt();
    s.seq = q.value(2).toInt();
    // The service type decides the sign: above 0 adds, while 0, a negative value or null
    // subtracts. A service of 200 with type 0 is held as -200, lowers the total and is shown in
    // parentheses.
    const Decimal sinal(q.value(8).toInt() > 0 ? 1 : -1);
    s.qtdade = q.value(3).isNull() ? Decimal() : Decimal::fromVariant(q.value(3));
    s.unitario = (q.value(4).isNull() ? Decimal() : Decimal::fromVariant(q.value(4))) * sinal;
    s.total = (q.value(5).isNull() ? Decimal() : Decimal::fromVariant(q.value(5))) * sinal;
    s.observacao = q.value(6).toString();
    const QString total = sinal < Decimal() ? QStringLiteral("(%1)").arg(formatar(s.total)) : formatar(s.total);
    QString legenda = QStringLiteral("%1 - %2 %3 - %4 %5")
                          .arg(s.data.toString(QStringLiteral("dd/MM/yyyy")))
                          .arg(s.servico, 4, 10, QLatin1Char('0'))
                          .arg(q.value(7).toString().trimmed(), total, s.observacao.simplified());
    // The list is one "caption=value" a line: its own marks stay out of the caption.
    legenda.replace(QLatin1Char('='), QLatin1Char('-')).replace(QLatin1Char(';'), QLatin1Char(','));
    const QString valor = chave(s.data, s.servico, s.seq);
    linhas << legenda.trimmed() + QLatin1Char('=') + valor;
    // The service is moved into the map, so this stays the last use of s. The key here must equal
    // the value just put in the list, or a tick would find no service.
    FServicos.emplace(valor, std::move(s));
  }
  Param(kServicos).SetItens(linhas.join(QLatin1Char('\n')));
}

void TZuliDPGerarFatPresumido::AtualizarTotal() {
  Decimal total;
  // Ticked values unknown to the map are passed over. Signs are already applied, so 500 and -200
  // give 300.
  for (const QString& v : Param(kServicos).valoresMarcados())
    if (const auto it = FServicos.find(v); it != FServicos.end()) total += it->second.total;
  Param(kTotal).SetAsDecimal(total);
}

// Turns the file into ticks. FServicos must be loaded first, because each line is checked against
// it. The first bad line throws before any tick is set, so a file is taken whole or not at all.
void TZuliDPGerarFatPresumido::MarcarDoArquivo(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly))
    throw EnParam(kArquivo, QStringLiteral("Não foi possível ler o arquivo %1.").arg(arquivo));
  // Reads one byte past the limit: getting that byte proves the file too long without loading the
  // rest of it.
  const QByteArray dados = f.read(kTamanhoMaximoArquivo + 1);
  if (dados.size() > kTamanhoMaximoArquivo)
    throw EnParam(kArquivo, QStringLiteral("O arquivo %1 passa de 1 MiB.").arg(arquivo));
  QStringList marcados;
  int numero = 0;
  for (const QString& bruta : QString::fromUtf8(dados).split(QLatin1Char('\n'))) {
    // Counts blank lines too, so the number in an error matches the line seen in a text editor.
    ++numero;
    // Trimming also takes off the carriage return of files with Windows line ends.
    const QString linha = bruta.trimmed();
    if (linha.isEmpty()) continue;
    const QStringList c = linha.split(QLatin1Char(';'));
    bool okS = false, okQ = false;
    // Any count of fields other than three leaves the date invalid and ends in the same error.
    // "15/03/2024;12;3" passes; "15/03/2024;12;3;" splits into four and is refused.
    const QDate data = c.size() == 3 ? QDate::fromString(c[0].trimmed(), QStringLiteral("dd/MM/yyyy")) : QDate();
    const int servico = c.size() == 3 ? c[1].trimmed().toInt(&okS) : 0;
    const int seq = c.size() == 3 ? c[2].trimmed().toInt(&okQ) : 0;
    if (!data.isValid() || !okS || !okQ)
      throw EnParam(
          kArquivo,
          QStringLiteral("Linha %1 do arquivo: use data;serviço;sequência (\"%2\").").arg(numero).arg(linha.left(80)));
    const QString valor = chave(data, servico, seq);
    if (FServicos.find(valor) == FServicos.end())
      throw EnParam(kArquivo,
                    QStringLiteral("Linha %1 do arquivo: o serviço %2 de %3, sequência %4, não está entre os serviços "
                                   "variáveis do cliente ainda não faturados.")
                        .arg(numero)
                        .arg(servico)
                        .arg(data.toString(QStringLiteral("dd/MM/yyyy")))
                        .arg(seq));
    // A service repeated in the file is ticked once.
    if (!marcados.contains(valor)) marcados << valor;
  }
  Param(kServicos).SetAsString(marcados.join(QLatin1Char(';')));
  AtualizarTotal();
}

void TZuliDPGerarFatPresumido::Executar() {
  TnDMPowerParam::Executar();
  const QString arquivo = Param(kArquivo).GetAsString().trimmed();
  if (!arquivo.isEmpty()) {
    // Headless, the file is the selection and both pages are filled at once.
    SelecionarServicoVariavel();
    MarcarDoArquivo(arquivo);
    SetPaginaAtiva(1);
  } else if (FServicos.empty()) {
    SelecionarServicoVariavel();
  }
  AtualizarTotal();
  // Nothing to bill sends the user back to the first page, which also lifts the invoice fields'
  // required flags.
  if (Param(kTotal).GetAsDecimal().isZero()) {
    Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("Selecione os serviços para gerar a nota fiscal."));
    SetPaginaAtiva(0);
    return;
  }
  // The first confirmation ends here without billing. It makes the invoice fields required, so the
  // next one has to bring them filled in.
  if (FPaginaAtiva == 0) {
    SetPaginaAtiva(1);
    Msg(TnTipoMensagem::ntMsgInformacao,
        QStringLiteral("Informe os dados da nota fiscal em \"Geração Nota Fiscal\" e confirme."));
    return;
  }

  const int escrit = int(Param("pCodigoEscrit").GetAsInteger());
  const int cliente = int(Param("pCodigoCliente").GetAsInteger());
  const QVariant nome = nDMSQLDataSet().PegarValorCampo(QStringLiteral("CLIENTE"), QStringLiteral("RAZAOSOCIALCLIENTE"),
                                                        QStringLiteral("CODIGOCLIENTE = ?"), {cliente});
  // The fields are defined on the first run only; later runs empty the rows and keep the
  // structure.
  if (cdsServicosSelecionados.fieldCount() == 0) {
    cdsServicosSelecionados.setFieldDefs({
        {.name = "CODIGOESCRIT", .type = FieldType::SmallInt},
        {.name = "CODIGOCLIENTE", .type = FieldType::Integer},
        {.name = "CODIGOSERVICOESCRIT", .type = FieldType::Integer},
        {.name = "QTDADESERVVAR", .type = FieldType::Decimal, .precision = 18, .scale = 4},
        {.name = "VALORUNITSERVVAR", .type = FieldType::Decimal, .precision = 18, .scale = 4},
        {.name = "VALORTOTALSERVVAR", .type = FieldType::Decimal, .precision = 18, .scale = 2},
        {.name = "NOMECLIENTE", .type = FieldType::String, .size = 200},
        {.name = "OBSERVSERVVAR", .type = FieldType::String, .size = 800},
        {.name = "DATASERVVAR", .type = FieldType::Date},
        {.name = "SEQSERVVAR", .type = FieldType::SmallInt},
    });
    cdsServicosSelecionados.createDataSet();
  } else {
    cdsServicosSelecionados.emptyDataSet();
  }
  for (const QString& v : Param(kServicos).valoresMarcados()) {
    const auto it = FServicos.find(v);
    if (it == FServicos.end()) continue;
    const Servico& s = it->second;
    Dataset& ds = cdsServicosSelecionados;
    ds.append();
    ds["CODIGOESCRIT"].setValue(escrit);
    ds["CODIGOCLIENTE"].setValue(cliente);
    ds["CODIGOSERVICOESCRIT"].setValue(s.servico);
    ds["QTDADESERVVAR"].setValue(s.qtdade.toVariant());
    // The sign served the total on the page and is dropped here: a service held as -200 reaches
    // the billing run as 200, for both unit price and total.
    ds["VALORUNITSERVVAR"].setValue(s.unitario.abs().toVariant());
    ds["VALORTOTALSERVVAR"].setValue(s.total.abs().toVariant());
    ds["NOMECLIENTE"].setValue(nome.isNull() ? QString() : nome.toString());
    ds["OBSERVSERVVAR"].setValue(s.observacao);
    ds["DATASERVVAR"].setValue(s.data);
    ds["SEQSERVVAR"].setValue(s.seq);
    ds.post();
  }

  TnDMPowerParam& fat = *FFaturamento;
  // The order matters: copy the whole page, clear what belongs to this process, then set the three
  // values the run needs. Clearing later would erase them, since pCliente, pCodigoEscrit and
  // pFatPresumido are themselves in kDoProcesso.
  fat.npqPowerParam.CopiarDe(npqPowerParam);
  for (const char* a : kDoProcesso) fat.Param(QString::fromLatin1(a)).Clear();
  fat.Param("pCliente").SetAsString(QString::number(cliente));
  fat.Param("pCodigoEscrit").SetAsString(QString::number(escrit));
  // The run receives the dataset as a handle in text form, not as a copy, so the rows must stay
  // untouched until it returns.
  fat.Param("pFatPresumido").SetAsString(HandleFor(findChild<QObject*>(QStringLiteral("cdsServicosSelecionados"))));
  {
    // The run's messages are this process's; its tree too.
    EmprestimoMsgLista emprestimo(*this, fat);
    MessageTree* arvore = fat.GetMsgTreeLista();
    fat.SetMsgTreeLista(GetMsgTreeLista());
    // Gives the run its own tree back even when Executar throws. If it already held this process's
    // tree, it gets null instead, so it does not go on pointing to a tree it does not own.
    const auto devolver = qScopeGuard([&] { fat.SetMsgTreeLista(arvore == GetMsgTreeLista() ? nullptr : arvore); });
    fat.Executar();
  }
  fat.Param("pFatPresumido").Clear();
  // The run proposes the next number; this page shows it.
  Param("pNumeroInicialNota").SetAsString(fat.Param("pNumeroInicialNota").GetAsString());
  // Reads the list again so that services which now carry an invoice drop out and cannot be ticked
  // twice.
  SelecionarServicoVariavel();
}

static const ClassRegistrar registro{{
    .name = "TZuliDPGerarFatPresumido",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarFatPresumido>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02,
               .caption = "Gerar Faturamento Presumido",
               .index = 40,
               .modules = {Modulo::Zuli}}},
}};
