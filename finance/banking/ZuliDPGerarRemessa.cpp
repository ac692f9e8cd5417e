#include "ZuliDPGerarRemessa.h"
#include "ZuliPkMenus.h"

#include "ZuliLeiautesRemessa.h"
#include <platform/finance/nosso_numero.h>
#include "ZuliSelecaoBoleto.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/session.h>
#include <platform/text.h>

#include <QFile>
#include <QSettings>
#include <QScopeGuard>

using namespace platform;
using namespace platform::Nutil;
using namespace platform::Vdsfuncoes_u;
using namespace zuli::remessa;
using namespace zuli;

namespace {

const QString Classe = QStringLiteral("TZuliDPGerarRemessa");

// The values that belong to the run, not to the layout: never saved nor loaded per layout.
const QString NaoCarregados = QStringLiteral(
    ";pCodigoEscrit;pContaCaixa;pFiltrarCliente;pData;pSerieNS;pNotaInicial;pNotaFinal;pNumeroDctoInicial;"
    "pNumeroDctoFinal;pMensagem;pLayout;");

bool Em(int v, std::initializer_list<int> l) { return std::find(l.begin(), l.end(), v) != l.end(); }

const char* const ListaA =
    "CH - Cheque=1\nDM - Duplicata Mercantil=2\nDMI - Duplicata Mercantil p/ Indicação=3\nDS - Duplicata de "
    "Serviço=4\nDSI - Duplicata de Serviço p/ Indicação=5\nDR - Duplicata Rural=6\nLC - Letra de Cambio=7\nNCC - "
    "Nota de Credito Comercial=8\nNCE - Nota de Credito A Exportação=9\nNCI - Nota de Credito Industrial=10\nNCR - "
    "Nota de Credito Rural=11\nNP - Nota Promissória=12\nNPR - Nota Promissória Rural=13\nTM - Triplicata "
    "Mercantil=14\nTS - Triplicata de Serviço=15\nNS - Nota de Seguro=16\nRC - Recibo=17\nFAT - Fatura=18\nND - "
    "Nota de Debito=19\nAP - Apólice de Seguro=20\nME - Mensalidade Escolar=21\nPC - Parcela de Consorcio=22\n";

// List B: list A to code 20 without 18, accented.
const char* const ListaB =
    "CH - Cheque=1\nDM - Duplicata Mercantil=2\nDMI - Duplicata Mercantil p/ Indicação=3\nDS - Duplicata de "
    "Serviço=4\nDSI - Duplicata de Serviço p/ Indicação=5\nDR - Duplicata Rural=6\nLC - Letra de Câmbio=7\nNCC - "
    "Nota de Crédito Comercial=8\nNCE - Nota de Crédito a Exportação=9\nNCI - Nota de Crédito Industrial=10\nNCR - "
    "Nota de Crédito Rural=11\nNP - Nota Promissória=12\nNPR - Nota Promissória Rural=13\nTM - Triplicata "
    "Mercantil=14\nTS - Triplicata de Serviço=15\nNS - Nota de Seguro=16\nRC - Recibo=17\nND - Nota de Débito=19\n"
    "AP - Apólice de Seguro=20";

QString ListaC() {
  QString c;
  const QStringList b = QString::fromUtf8(ListaB).split(QLatin1Char('\n'));
  for (const QString& linha : b) {
    const int igual = linha.lastIndexOf(QLatin1Char('='));
    const int codigo = linha.mid(igual + 1).toInt();
    if (codigo == 19) c += QStringLiteral("FAT - Fatura=18\n");
    c += linha.left(igual + 1) + QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')) + QLatin1Char('\n');
  }
  c += QStringLiteral(
      "ME - Mensalidade Escolar=21\nPC - Parcela de Consórcio=22\nNF - Nota Fiscal=23\nDD - Documento de Dívida=24\n"
      "CPR - Cédula de Produto Rural =25\nWA - Warrant=26\nDAE - Dívida Ativa de Estado=27\nDAM - Dívida Ativa de "
      "Município=28\nDAU - Dívida Ativa da União=29\nEC - Encargos Condominais=30\nOU - Outros=99");
  return c;
}

bool Em(int v, const std::vector<int>& l) { return std::find(l.begin(), l.end(), v) != l.end(); }

struct Especie {
  std::vector<int> layouts;
  QString lista;
  QString valor;
};

}  // namespace

TZuliDPGerarRemessa::TZuliDPGerarRemessa()
    : FOpcoesPostagemTituloParaSigcb(QStringLiteral(
          "Postagem pelo Cedente=0\r\nSacado via Correios=1\r\nCedente via Agência CAIXA=2\r\nSacado via "
          "e-mail=3\r\nSacado via SMS=4")) {}

TZuliDPGerarRemessa::~TZuliDPGerarRemessa() = default;

void TZuliDPGerarRemessa::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  const selecao_boleto::Adicionar add = selecao_boleto::EmSequencia(params);
  add({.alias = "pCodigoEscrit",
       .caption = "Escritório",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "CODIGOESCRIT",
       .required = true,
       .hint = "Informe quem deve emitir os boletos bancários"});
  add({.alias = "pContaCaixa",
       .caption = "Conta Caixa",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "CODIGOCAIXACONTA",
       .lookupClass = "TZuliDCCaixaConta",
       .required = true});
  add({.alias = "pFiltrarCliente",
       .caption = "Filtrar Clientes",
       .dictionary = "DICSIMNAO",
       .required = true,
       .defaultValue = "0"});
  add({.alias = "pData",
       .caption = "Data",
       .dictionary = "DICDATA",
       .required = true,
       .defaultValue = Clock::current().today().toString(QStringLiteral("dd/MM/yyyy"))});
  selecao_boleto::ParametrosNota(add);
  selecao_boleto::ParametrosDocumento(add);
  add({.alias = "pMensagem",
       .caption = "Mensagem Boleto",
       .hint = "Mensagem que será impressa no boleto bancário. "
               "Deverá conter, no máximo, 40 caracteres.",
       .maxLength = 40});
  add({.alias = "pLayout",
       .caption = "Leiaute",
       .kind = TnTipoParam::ntpCombo,
       .list = ListaLeiautes(),
       .required = true});
  add({.alias = "pPrefixoNossoNumero", .caption = "Prefixo Nosso Número", .maxLength = 3});
  add({.alias = "pCaminhoArquivo", .caption = "Arquivo", .dictionary = "DICARQUIVOSALVAR", .required = true});
  add({.alias = "pCaminhoPastaDestino", .caption = "Pasta Destino", .dictionary = "DICDIRETORIO", .required = true});
  add({.alias = "pCarteira", .caption = "Carteira", .dictionary = "DICNUMERICO"});
  add({.alias = "pVariacao", .caption = "Variação da Carteira", .dictionary = "DICNUMERICO"});
  add({.alias = "pTipo",
       .caption = "Tipo",
       .kind = TnTipoParam::ntpCombo,
       .list = "Produção=1;Teste=2",
       .required = true,
       .defaultValue = "1"});
  add({.alias = "pTipoCobranca",
       .caption = "Tipo Cobrança",
       .kind = TnTipoParam::ntpCombo,
       .list = "Cobrança com registro=1;Cobrança sem registro=2",
       .required = true});
  add({.alias = "pPostagemTitulo",
       .caption = "Postagem do titulo",
       .kind = TnTipoParam::ntpCombo,
       .list = "Postar o título=S;Não postar e remeter para o Cedente=N",
       .required = true,
       .hint = "Informe o tipo de postagem do título"});
  add({.alias = "pEmissaoBoleto",
       .caption = "Emissão Boleto",
       .kind = TnTipoParam::ntpCombo,
       .list = "Banco Emite=1;Cliente Emite=2;Banco Emite e Gera Nosso Número=3",
       .required = true,
       .defaultValue = "2"});
  add({.alias = "pNossoNumero",
       .caption = "Nosso Número Inicial",
       .kind = TnTipoParam::ntpInteiro,
       .hint = "Nosso Número Inicial",
       .rangeMin = 0});
  add({.alias = "pJuro",
       .caption = "Juro",
       .kind = TnTipoParam::ntpCombo,
       .list = "Valor por Dia=1;Taxa Mensal=2;Isento=3",
       .required = true,
       .defaultValue = "1",
       .hint = "Informe o tipo de cobrança de juro"});
  add({.alias = "pMulta",
       .caption = "Multa",
       .kind = TnTipoParam::ntpCombo,
       .list = "Sem Multa=0;Valor Fixo=1;Percentual=2",
       .required = true,
       .defaultValue = "0",
       .hint = "Informe o tipo de cobrança de multa"});
  add({.alias = "pDiaCobrancaMulta",
       .caption = "Dias Cobrança Multa",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "DICINTERGER",
       .rangeMin = 0,
       .rangeMax = 99});
  add({.alias = "pAceite", .caption = "Aceite", .dictionary = "DICSIMNAO", .required = true});
  add({.alias = "pIdentificacaoOcorrencia",
       .caption = "Identificação da Ocorrência",
       .kind = TnTipoParam::ntpCombo,
       .list = "Inclusão=01;Pedido de baixa=02;Alteração de vencimento=06;Pedido de Protesto=09;Sustar protesto e "
               "baixar título=18;Sustar protesto e manter carteira=19"});
  // "Não Incluir" is 0: a "-0" would never match the layouts' 0.
  add({.alias = "pFormaNegativacao",
       .caption = "Forma de negativação",
       .kind = TnTipoParam::ntpCombo,
       .list = "Não Incluir=0;Não negativar automaticamente=1;Negativar automaticamente=2",
       .required = true,
       .defaultValue = "0"});
  add({.alias = "pNegativacaoDias",
       .caption = "Número de dias para negativação automática",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "DICINTERGER",
       .rangeMin = 0});
  add({.alias = "pProtesto",
       .caption = "Protestar Título",
       .kind = TnTipoParam::ntpCombo,
       .list = "Protestar Dias Corridos=1;Protestar Dias Úteis=2;Não Protestar=3",
       .required = true,
       .defaultValue = "3",
       .hint = "Informe se o título deve ser protestado"});
  add({.alias = "pProtestoDias",
       .caption = "Dias Protestar",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "DICINTEIRO2",
       .hint = "Quantidade de dias corridos para protestar título"});
  add({.alias = "pEspecieTitulo",
       .caption = "Espécie do Título",
       .kind = TnTipoParam::ntpCombo,
       .list = QString::fromUtf8(ListaA).replace(QLatin1Char('\n'), QLatin1Char(';')).chopped(1),
       .required = true,
       .defaultValue = "2"});
  add({.alias = "pRelatorioProcesso", .caption = "RelatorioProcesso", .kind = TnTipoParam::ntpOculto});
  add({.alias = "pCds", .caption = "CDS", .kind = TnTipoParam::ntpOculto});
  add({.alias = "pBxaDevolucao",
       .caption = "Baixa/Devolução",
       .kind = TnTipoParam::ntpCombo,
       .list = "Baixar/Devolver=1;Não Baixar/Não Devolver=2",
       .hint = "Informe se o título deve ser baixado/devolvido"});
  add({.alias = "pBxaDevolucaoDias",
       .caption = "Dias para Baixa/Devolução",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "DICINTEIRO3",
       .hint = "Quantidade de dias corridos para baixar/devolver título",
       .rangeMin = 0,
       .rangeMax = 999});
  add({.alias = "pCodigoBancoCorrespondente", .kind = TnTipoParam::ntpOculto, .defaultValue = "0"});
}

void TZuliDPGerarRemessa::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
  FDeveCarregarParamsLayout = false;
  // The office the clerk works in is the one proposed.
  if (const int escritorio = gCodigoEscrit(); escritorio > 0 && Param("pCodigoEscrit").isEmpty())
    Param("pCodigoEscrit").SetAsInteger(escritorio);
  DepoisConfigurar();
  for (TnpqParamItem* p : npqPowerParam.items()) FUltimoTexto.insert(p->alias().toUpper(), p->GetAsString());
  npqPowerParam.addObserver([this](TnpqParamItem& item) { Observar(item); });
}

void TZuliDPGerarRemessa::Observar(TnpqParamItem& item) {
  const QString chave = item.alias().toUpper();
  const QString texto = item.GetAsString();
  const auto it = FUltimoTexto.find(chave);
  if (it != FUltimoTexto.end() && *it == texto) return;
  FUltimoTexto.insert(chave, texto);
  if (FEmRegra > 0) return;
  if (chave == QLatin1String("PLAYOUT")) {
    if (texto.trimmed() != FLayoutAplicado) AplicarLayout();
    return;
  }
  FExplicitos.removeIf([&chave](const auto& p) { return p.first == chave; });
  FExplicitos.append({chave, texto});
  // Its rules, and those of the values given before it, which keep their texts.
  ++FEmRegra;
  const auto fim = qScopeGuard([this] { --FEmRegra; });
  Reaplicar();
}

void TZuliDPGerarRemessa::Reaplicar() {
  for (int passo = 0; passo < 2; ++passo)
    for (const auto& [alias, texto] : FExplicitos) {
      TnpqParamItem& p = Param(alias);
      try {
        p.SetAsString(texto);
      } catch (const EnParam&) {
        continue;  // not an option of this layout: the rule's value stays
      }
      if (passo == 0) Regras(p);
    }
  ConfigurarVariacao();
}

void TZuliDPGerarRemessa::AplicarLayout() {
  ++FEmRegra;
  const auto fim = qScopeGuard([this] { --FEmRegra; });
  FLayoutAplicado = Texto("pLayout");
  ConfigurarLayout();
  if (FDeveCarregarParamsLayout) CarregarParametrosLayout();
  // Values given from outside win: first with their rules, then as given.
  Reaplicar();
}

QString TZuliDPGerarRemessa::Texto(const char* alias) const {
  return npqPowerParam.Param(QLatin1String(alias)).GetAsString().trimmed();
}

int TZuliDPGerarRemessa::Layout() const { return Texto("pLayout").toInt(); }

void TZuliDPGerarRemessa::Habilitar(const char* alias, bool v) {
  TnpqParamItem& p = Param(QLatin1String(alias));
  p.SetEnabled(v);
  p.SetRequired(v);
}

bool TZuliDPGerarRemessa::EhCefSigcb() const { return Layout() == 27; }

QString TZuliDPGerarRemessa::NomeSecaoParametros() const {
  return Classe + QStringLiteral("_L") + npqPowerParam.Param(QStringLiteral("pLayout")).GetAsString().trimmed();
}

void TZuliDPGerarRemessa::DepoisConfigurar() {
  ++FEmRegra;
  const auto fim = qScopeGuard([this] { --FEmRegra; });
  FLayoutAplicado = Texto("pLayout");
  Param("pIdentificacaoOcorrencia").SetAsString(QStringLiteral("01"));
  ConfigurarComboPostagemTitulos();
  ConfigurarCampoDestinoArquivo();
  ConfiguraComboMulta();
  ConfigurarParametroAceite();
  ConfigurarParametroIdentificacaoOcorrencia();
  ConfiguraComboJuro();
  Habilitar("pTipo", EhCefSigcb());
  ConfigurarLayout();
  CarregarParametrosLayout();
  FDeveCarregarParamsLayout = true;
}

// --- Rules of the form, per layout -----------------------------------------

void TZuliDPGerarRemessa::ConfigurarCampoDestinoArquivo() {
  const bool pasta = Em(Layout(), {7, 16, 26, 29, 32});
  Habilitar("pCaminhoPastaDestino", pasta);
  Habilitar("pCaminhoArquivo", !pasta);
}

void TZuliDPGerarRemessa::ConfiguraComboMulta() {
  TnpqParamItem& p = Param("pMulta");
  p.SetItens((Layout() == 17 ? QString() : QStringLiteral("Sem Multa=0\r\n")) +
             QStringLiteral("Valor Fixo=1\r\nPercentual=2\r\n"));
  p.SetAsString(QStringLiteral("1"));
}

void TZuliDPGerarRemessa::ConfigurarParametroAceite() { Habilitar("pAceite", Em(Layout(), {23, 46})); }

void TZuliDPGerarRemessa::ConfiguraComboJuro() {
  TnpqParamItem& p = Param("pJuro");
  if (Layout() == 46)
    p.SetItens(QStringLiteral("Valor por Dia=1"));
  else if (Layout() == 17)
    p.SetItens(QStringLiteral(
        "Valor por Dia=1\r\nTaxa Mensal=2\r\nIsento=3\r\nUtilizar comissão permanência do Banco por dia de "
        "atraso=4\r\nTolerância valor por dia (cobrar juros a partir de)=5\r\nTolerância taxa mensal (cobrar juros a "
        "partir de)=6"));
  else
    p.SetItens(QStringLiteral("Valor por Dia=1\r\nTaxa Mensal=2\r\nIsento=3\r\n"));
  p.SetAsString(QStringLiteral("1"));
}

void TZuliDPGerarRemessa::ConfigurarParametroIdentificacaoOcorrencia() {
  TnpqParamItem& p = Param("pIdentificacaoOcorrencia");
  const int l = Layout();
  if (Em(l, {13, 30}))
    p.SetItens(QStringLiteral(
        "Registro de Títulos=01\r\nSolicitação de Baixa=02\r\nConcessão de Abatimento=04\r\nCancelamento de "
        "Abatimento=05\r\nAlteração de Vencimento=06\r\nAlteração de Seu Número=08\r\nInstrução para Protestar=09\r\n"
        "Instrução para Sustar Protesto=10\r\nInstrução para Dispensar Juros=11\r\nAlteração de Pagador=12\r\n"
        "Alteração de Outros Dados=31\r\nBaixa - Pagamento Direto ao Beneficiário=34"));
  else if (l == 32)
    p.SetItens(QStringLiteral(
        "Remessa=01\r\nPedido de baixa=02\r\nConcessão de Abatimento=04\r\nCancelamento de Abatimento=05\r\n"
        "Alteração de vencimento=06\r\nAlteração de Seu Número=08\r\nAlteração de outros dados (Alteração de dados "
        "do pagador)=31"));
  else if (l == 50)
    p.SetItens(QStringLiteral(
        "Entrada de Títulos - Remessa=01\r\nPedido de Baixa=02\r\nAlteração de Vencimento=06\r\nProtestar=09\r\n"
        "Sustar Protesto e Manter em Carteira=11\r\nAlteração número controle do Participante - de Seu número=22\r\n"
        "Alterar dados do Pagador=23\r\nSustar Protesto e Baixar Título=25\r\nProtesto automático=26\r\nAlteração "
        "de Carteira=40"));
  else
    p.SetItens(QStringLiteral(
        "Inclusão=01\r\nPedido de baixa=02\r\nAlteração de vencimento=06\r\nPedido de Protesto=09\r\nSustar protesto "
        "e baixar título=18\r\nSustar protesto e manter carteira=19"));
  p.SetAsString(QStringLiteral("01"));
  Habilitar("pIdentificacaoOcorrencia", Em(l, {13, 16, 30, 32, 50}));
}

void TZuliDPGerarRemessa::ConfiguraComboEmissaoBoleto() {
  TnpqParamItem& p = Param("pEmissaoBoleto");
  if (Em(Layout(), {23, 25})) {
    p.SetItens(QStringLiteral(
        "04 - Cobrança Direta=04\r\n06 - Cobrança Escritural=06\r\n08 - Cobrança Credenciada Banrisul=08\r\n09 - "
        "Títulos de Terceiros=09"));
    p.SetAsString(QStringLiteral("04"));
    Param("pNossoNumero").SetEnabled(false);
    Param("pNossoNumero").SetRequired(false);
    Param("pNossoNumero").Clear();
  } else {
    p.SetItens(QStringLiteral("Banco Emite=1\r\nCliente Emite=2\r\nBanco Emite e Gera Nosso Número=3"));
    p.SetAsString(QStringLiteral("1"));
    ConfigurarNossoNumero();
  }
}

void TZuliDPGerarRemessa::ConfigurarFormaNegativacao() {
  TnpqParamItem& p = Param("pFormaNegativacao");
  const int l = Layout();
  p.SetItens(l == 29
                 ? QStringLiteral("Não Incluir=0\r\nNegativação Sem Protesto=2")
                 : QStringLiteral("Não Incluir=0\r\nNão negativar automaticamente=1\r\nNegativar automaticamente=2"));
  if (p.isEmpty()) p.SetAsString(QStringLiteral("0"));
  Habilitar("pFormaNegativacao", Em(l, {7, 29}));
}

void TZuliDPGerarRemessa::ConfigurarComboPostagemTitulos() {
  TnpqParamItem& p = Param("pPostagemTitulo");
  const int l = Layout();
  Habilitar("pPostagemTitulo", Em(l, {3, 4, 7, 24, 27}));
  if (l == 24) {
    p.SetItens(QStringLiteral(
        "Bloqueto Envelopado e Expedido pelo BB=01\r\nBloqueto Aberto e Devolvido ao Cliente=02\r\nBloqueto "
        "Envelopado e Devolvido ao Cliente=03"));
    p.SetAsString(QStringLiteral("01"));
  } else if (l == 27) {
    p.SetItens(FOpcoesPostagemTituloParaSigcb);
    p.SetAsString(QStringLiteral("1"));
  } else {
    p.SetItens(QStringLiteral("Postar o título=S\r\nNão postar e remeter para o Cedente=N"));
    p.SetAsString(QStringLiteral("S"));
  }
}

void TZuliDPGerarRemessa::ConfigurarEspecieTitulo() {
  TnpqParamItem& p = Param("pEspecieTitulo");
  const int l = Layout();
  const bool bancoEmite = Texto("pEmissaoBoleto") == QLatin1String("1");
  const QString a = QString::fromUtf8(ListaA);
  const std::vector<Especie> especies{
      {{1}, a + "Outros=23", "2"},
      {{3, 27}, a + "Outros=99", "2"},
      {{4},
       "DM - Duplicata Mercantil=1\nNP - Nota Promissória=2\nDS - Duplicata de Prestação de Serviços=3\nNS - Nota de "
       "Seguro=5\nLC - Letra de Câmbio=6\nOU - Outros=9",
       "2"},
      {{5}, QString::fromUtf8(ListaB), "2"},
      {{7},
       "Duplicata Mercantil por Indicação (DMI)=A\nDuplicata Rural (DR)=B\nNota Promissória (NP)=C\nNota Promissória "
       "Rural (NR)=D\nNota de Seguros (NS)=E\nRecibo (RC)=G\nLetra de Câmbio (LC)=H\nNota de Débito (ND)=I\nDuplicata "
       "de Serviço por Indicação (DSI)=J\nOutros (OS)=K",
       "A"},
      {{9},
       bancoEmite
           ? QStringLiteral("Duplicata=1\nNota  Promissória=2\nNota  de  Seguro=3\nCobrança  Seriada=4\nRecibo=5\n"
                            "Letra  de  Câmbio=10\nDuplicata  Prestação  de  Serviço=11\nOutros=99")
           : QStringLiteral("Duplicata=21\nNota Promissória=22\nNota de Seguro=23\nCobrança Seriada=24\nRecibo=25\n"
                            "Letra de Câmbio=30\nDuplicata Prestação de Serviço=31\nOutros=39"),
       bancoEmite ? "1" : "21"},
      {{11},
       "DM - Duplicata Mercantil=1\nNP - Nota Promissória=2\nRC - Recibo=5\nLC - Letra de Cambio=10\nDS - Duplicata de "
       "Serviço=11\nOutros=99",
       "1"},
      {{15, 16, 32, 35},
       "Duplicata=1\nNota Promissória=2\nNota de Seguro=3\nCobrança Seriada=4\nRecibo=5\nLetras de Câmbio=10\nNota de "
       "Débito=11\nDuplicata de Serviço=12\nOutros=99",
       "12"},
      {{17},
       "DM - Duplicata Mercantil=2\nDS - Duplicata de Serviço=4\nNP - Nota Promissória=12\nRC - Recibo=17\nAP - "
       "Apólice de Seguro=20",
       "2"},
      {{19},
       "Duplicata Mercantil=1\nNota Promissória=2\nNota de Seguro=3\nMensalidade Escolar=4\nRecibo=5\nContrato=6\n"
       "Cosseguros=7\nDuplicata de Serviço=8\nLetra de Câmbio=9\nNota de Débitos=13\nDocumento de Dívida=15\nEncargos "
       "Condominiais=16\nConta de Prestação de Serviços=17\nDiversos=99",
       "1"},
      {{21},
       "DM - DUPLICATA MERCANTIL=2\nDS - DUPLICATA DE SERVIÇO=4\nDR - DUPLICATA RURAL=6\nLC - LETRA DE CÂMBIO=7\nNCC - "
       "NOTA DE CRÉDITO COMERCIAL=8\nNCI - NOTA DE CRÉDITO INDUSTRIAL=10\nNP - NOTA PROMISSÓRIA=12\nNPR - NOTA "
       "PROMISSÓRIA RURAL=13\nNS - NOTA DE SEGURO=16\nRC - RECIBO=17\nND - NOTA DE DÉBITO=19\nAP - APÓLICE DE "
       "SEGURO=20\nOUTROS=99",
       "2"},
      {{24},
       "Apólice de Seguro=AP\nDívida Ativa da União=DU\nDívida Ativa do Estado=DE\nDívida Ativa do Município=DP\n"
       "Duplicata Mercantil=DM\nDuplicata de Prest. Serviço=DS\nLetra de Cambio=LC\nNota de Débito=ND\nRecibo=RC\nNota "
       "de Seguro=SG\nNota Promissoria=NP",
       "DM"},
      {{26, 28, 29},
       "DM – Duplicata Mercantil=02\nDS – Duplicata de Serviço=04\nDSI - Duplicata de serviço p/ Indicação=05\nLC – "
       "Letra de Câmbio=07\nNP – Nota Promissória=12\nRC – Recibo=17\nND – Nota de Débito=19\nNS – Nota de "
       "Serviço=20\nOutros=99",
       "02"},
      {{31}, ListaC(), "02"},
      {{37},
       "Duplicata Mercantil=01\nNota Promissória=02\nRecibo=03\nNota de Seguro=05\nDuplicata de Prestação de "
       "Serviços=06\nOutros Documentos=07\nDesconto Escritural=09",
       "01"},
      {{38},
       "DM - Duplicata Mercantil=01\nNP - Nota Promissória=02\nCH - Cheque=03\nCarnê=04\nRC - Recibo=05\nDS - "
       "Duplicata de Prestação de Serviços=06\nOU - Outros Documentos=19",
       "01"},
      {{39},
       "Duplicata=01\nNota Promissória=02\nRecibo=03\nLetra de Câmbio=10\nNota de Débito=11\nDuplicata de "
       "Serviço=12\nOutros=99",
       "01"},
      {{46},
       "Duplicata Mercantil=01\nNota Promissória=02\nNota de Seguro=03\nRecibo=05\nDuplicata de Serviços=09",
       "01"},
      {{47},
       "Duplicata Mercantil=01\nNota Promissória=02\nNota de Seguro=03\nCobrança Seriada=04\nRecibo=05\nLetras de "
       "Câmbio=10\nNota de Débito=11\nDuplicata de Serviço=12\nBoleto de Proposta=30\noutros=99",
       "01"},
  };
  p.SetItens(QString());
  for (const Especie& e : especies)
    if (Em(l, e.layouts)) {
      p.SetItens(e.lista);
      p.SetAsString(e.valor);
      break;
    }
  const bool sem = Em(l, {13, 30, 50, 23, 25});
  Habilitar("pEspecieTitulo", !sem);
  if (sem) {
    p.SetItens(QString());
    p.Clear();
  }
}

void TZuliDPGerarRemessa::ConfigurarNossoNumero(bool releitura) {
  TnpqParamItem& p = Param("pNossoNumero");
  const TnpqParamItem& conta = Param("pContaCaixa");
  if (conta.isEmpty()) return;
  p.SetEnabled(true);
  p.SetRequired(true);
  const int codigo = static_cast<int>(conta.GetAsInteger());
  if (releitura || !FProximoLido || FProximoLido->first != codigo) {
    qint64 proximo = 0;
    try {
      proximo = TnOrigemRemessa::ProximoNossoNumero(codigo);
    } catch (const Error&) {
      proximo = 0;  // no number to propose: the user types one
    }
    FProximoLido.emplace(codigo, proximo);
  }
  p.SetAsInteger(FProximoLido->second);
}

void TZuliDPGerarRemessa::ConfigurarProtesto() {
  TnpqParamItem& protesto = Param("pProtesto");
  const TnpqParamItem& neg = Param("pFormaNegativacao");
  const bool habilitado = !(neg.enabled() && !neg.isEmpty() && neg.GetAsString().trimmed() != QLatin1String("0"));
  protesto.SetEnabled(habilitado);
  protesto.SetRequired(habilitado);
  if (!habilitado) protesto.SetAsString(QStringLiteral("3"));
  const QString v = protesto.GetAsString().trimmed();
  QString baixa;
  if (habilitado && (v == QLatin1String("1") || v == QLatin1String("2"))) {
    Habilitar("pProtestoDias", true);
    baixa = QStringLiteral("2");
  } else {
    Habilitar("pProtestoDias", false);
    Param("pProtestoDias").Clear();
    baixa = QStringLiteral("1");
  }
  const bool bxa = v == QLatin1String("3") && Em(Layout(), {3, 4, 17, 19, 27, 31});
  Habilitar("pBxaDevolucao", bxa);
  Param("pBxaDevolucao").SetAsString(baixa);
  Habilitar("pBxaDevolucaoDias", baixa == QLatin1String("1") && bxa);
  Param("pBxaDevolucaoDias").Clear();
}

void TZuliDPGerarRemessa::ConfigurarDiaCobrancaMulta() {
  const bool h = Em(Layout(), {17, 19, 29}) && Texto("pMulta") != QLatin1String("0");
  Habilitar("pDiaCobrancaMulta", h);
  if (!h) Param("pDiaCobrancaMulta").SetAsString(QStringLiteral("0"));
}

void TZuliDPGerarRemessa::ConfigurarVariacao() {
  const bool h = Layout() == 1;
  Habilitar("pVariacao", h);
  TnpqParamItem& v = Param("pVariacao");
  if (!h)
    v.Clear();
  else if (v.isEmpty())
    v.SetAsString(QStringLiteral("0"));
}

void TZuliDPGerarRemessa::ConfigurarLayout() {
  const int l = Layout();
  ConfigurarCampoDestinoArquivo();
  ConfiguraComboMulta();
  ConfigurarParametroAceite();
  ConfiguraComboJuro();
  ConfigurarParametroIdentificacaoOcorrencia();
  ConfiguraComboEmissaoBoleto();
  if (Em(l, {26, 29})) Param("pEmissaoBoleto").SetAsString(QStringLiteral("3"));
  ConfigurarFormaNegativacao();
  Habilitar("pCarteira", Em(l, {1, 3, 4, 15, 16, 19, 23, 24, 25, 26, 27, 29, 31, 32, 35, 38, 39, 47}));
  if (!Param("pCarteira").enabled()) Param("pCarteira").Clear();
  ConfigurarComboPostagemTitulos();
  ConfigurarEspecieTitulo();
  Habilitar("pPrefixoNossoNumero", l == 39);
  ConfigurarProtesto();
  ConfigurarDiaCobrancaMulta();
  Habilitar("pTipoCobranca", l != 50);
  if (l == 50) {
    Param("pTipoCobranca").SetAsString(QStringLiteral("1"));
    Param("pTipoCobranca").SetRequired(false);
  }
}

void TZuliDPGerarRemessa::CarregarParametrosLayout() {
  FLembrados.clear();
  if (Texto("pLayout").isEmpty()) return;
  QSettings ini(TnpqPowerParam::CaminhoArquivo(NomeArquivoParametros()), QSettings::IniFormat);
  ini.beginGroup(NomeSecaoParametros());
  QHash<QString, QString> salvos;
  for (const QString& chave : ini.childKeys()) salvos.insert(chave.toUpper(), ini.value(chave).toString());
  if (salvos.isEmpty()) return;
  FCarregando = true;
  const auto fim = qScopeGuard([this] { FCarregando = false; });
  // In order: each value shown, then its own rules fired.
  for (TnpqParamItem* p : npqPowerParam.items()) {
    if (NaoCarregados.contains(QLatin1Char(';') + p->alias() + QLatin1Char(';'), Qt::CaseInsensitive)) continue;
    const auto it = salvos.constFind(p->alias().toUpper());
    if (it == salvos.cend() || p->kind() == TnTipoParam::ntpOculto) continue;
    try {
      p->SetAsString(*it);
    } catch (const EnParam&) {
      continue;  // saved under an older list: the rule's value stays
    }
    FLembrados.insert(p->alias().toUpper(), p->GetAsString());
    Regras(*p);
  }
}

void TZuliDPGerarRemessa::DizerValoresLembrados() {
  for (const TnpqParamItem* p : npqPowerParam.items()) {
    const QString chave = p->alias().toUpper();
    const auto it = FLembrados.constFind(chave);
    if (it == FLembrados.cend() || !p->enabled() || p->GetAsString() != *it) continue;
    if (std::any_of(FExplicitos.cbegin(), FExplicitos.cend(), [&chave](const auto& e) { return e.first == chave; }))
      continue;
    Msg(TnTipoMensagem::ntMsgInformacao,
        Vdconsts::text("ZuliSRemessaValorLembrado", Texto("pLayout"), p->alias(), *it, p->titulo()));
  }
}

void TZuliDPGerarRemessa::npqPowerParamParamChange(TnpqParamItem& item) {
  TnDMPowerParam::npqPowerParamParamChange(item);
  // Typed on the form: the form's rules hold from here on.
  const QString chave = item.alias().toUpper();
  FExplicitos.removeIf([&chave](const auto& p) { return p.first == chave; });
  // What the clerk sees proposed is read when the clerk changes a value.
  FProximoLido.reset();
  Regras(item);
}

void TZuliDPGerarRemessa::Regras(TnpqParamItem& item) {
  ++FEmRegra;
  const auto fim = qScopeGuard([this] { --FEmRegra; });
  const QString a = item.alias();
  const auto eh = [&a](const char* nome) { return a.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0; };
  if (eh("pLayout")) {
    if (!FCarregando && Texto("pLayout") != FLayoutAplicado) {
      --FEmRegra;
      AplicarLayout();
      ++FEmRegra;
    }
  } else if (eh("pEmissaoBoleto")) {
    const QString v = item.GetAsString().trimmed();
    if (v == QLatin1String("1") || (Em(Layout(), {23, 25}) && v.toInt() == 8)) {
      ConfigurarNossoNumero();
    } else {
      Param("pNossoNumero").SetEnabled(false);
      Param("pNossoNumero").SetRequired(false);
      Param("pNossoNumero").Clear();
    }
    if (!FCarregando) ConfigurarEspecieTitulo();
  } else if (eh("pProtesto")) {
    ConfigurarProtesto();
  } else if (eh("pBxaDevolucao")) {
    const TnpqParamItem& b = Param("pBxaDevolucao");
    Habilitar("pBxaDevolucaoDias", b.enabled() && b.GetAsString().trimmed() == QLatin1String("1"));
    Param("pBxaDevolucaoDias").Clear();
  } else if (eh("pFormaNegativacao")) {
    const bool h = item.enabled() && Em(Layout(), {7, 29}) && item.GetAsString().trimmed() == QLatin1String("2");
    Habilitar("pNegativacaoDias", h);
    if (!h) Param("pNegativacaoDias").Clear();
    ConfigurarProtesto();
  } else if (eh("pMulta")) {
    ConfigurarDiaCobrancaMulta();
  } else if (eh("pContaCaixa")) {
    if (Texto("pEmissaoBoleto") == QLatin1String("1")) ConfigurarNossoNumero();
  }
  ConfigurarVariacao();
}

void TZuliDPGerarRemessa::npqPowerParamParamEnter(TnpqParamItem& item) {
  TnDMPowerParam::npqPowerParamParamEnter(item);
  if (item.alias().compare(QLatin1String("pNossoNumero"), Qt::CaseInsensitive) == 0 &&
      Texto("pEmissaoBoleto") == QLatin1String("1"))
    ConfigurarNossoNumero(true);
}

void TZuliDPGerarRemessa::npqPowerParamParamExit(TnpqParamItem& item) {
  TnDMPowerParam::npqPowerParamParamExit(item);
  if (item.alias().compare(QLatin1String("pContaCaixa"), Qt::CaseInsensitive) == 0) {
    ConfigurarComboPostagemTitulos();
    Habilitar("pTipo", EhCefSigcb());
  }
}

// --- The run ---------------------------------------------------------------

void TZuliDPGerarRemessa::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  const TnpqParamItem& postagem = Param("pPostagemTitulo");
  if (postagem.enabled() && postagem.required() && postagem.isEmpty())
    throw EnParam(postagem.alias(), QStringLiteral("Gentileza informar novamente o parâmetro Postagem do Titulo"));
}

void TZuliDPGerarRemessa::AntesExecutareAbrirTransacao() {
  TnDMPowerParam::AntesExecutareAbrirTransacao();
  if (!Texto("pLayout").isEmpty()) npqPowerParam.SaveParamToFile(NomeArquivoParametros(), NomeSecaoParametros());
}

int TZuliDPGerarRemessa::PegarCodigoBancoCaixaConta() {
  const QVariant banco =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("CAIXACONTA"), QStringLiteral("CODIGOBANCO"),
                                      QStringLiteral("CODIGOCAIXACONTA = ?"), {Param("pContaCaixa").GetAsInteger()});
  if (banco.isNull()) throw Error(Vdconsts::text("ZuliSCaixaContaBanco"));
  return banco.toInt();
}

Corrida TZuliDPGerarRemessa::CorridaDoLeiaute(int layout) {
  return {.layout = layout,
          .texto = [this](const char* alias) { return Texto(alias); },
          .conta =
              [this](const char* coluna) {
                return nDMSQLDataSet().PegarValorCampo(QStringLiteral("CAIXACONTA"), QLatin1String(coluna),
                                                       QStringLiteral("CODIGOCAIXACONTA = ?"),
                                                       {Param("pContaCaixa").GetAsInteger()});
              }};
}

TZuliDPGerarRemessa::Escolha TZuliDPGerarRemessa::CriarDestino(int banco, int layout) {
  const Descritor* descritor = DescritorDoLeiaute(banco, layout);
  if (!descritor) throw Error(Vdconsts::text("ZuliSCaixaContaLayout"));
  Escolha e{descritor->classe, zuli::remessa::CriarDestino(descritor->classe)};
  if (!e.destino) throw Error(Vdconsts::text("ZuliSCaixaContaLayout"));
  TnDestinoRem& d = *e.destino;
  d.Layout = layout;
  d.LerCorrida(CorridaDoLeiaute(layout));
  if (FOrigem) FOrigem->Sigcb = d.Sigcb;
  if (d.BancoCorrespondente() != 0)
    Param("pCodigoBancoCorrespondente").SetAsString(QString::number(d.BancoCorrespondente()));
  return e;
}

QString TZuliDPGerarRemessa::SetarNomeArquivo() {
  // Outside a run (a test, the form) the layout is made for the question.
  std::unique_ptr<TnDestinoRem> criado;
  const TnDestinoRem* destino = FDestino.get();
  if (!destino) {
    criado = CriarDestino(PegarCodigoBancoCaixaConta(), Layout()).destino;
    destino = criado.get();
  }
  QString caminho = destino->NomeArquivo(CorridaDoLeiaute(Layout()));
  if (caminho.isEmpty()) caminho = Texto("pCaminhoArquivo");
  Param("pCaminhoArquivo").SetAsString(caminho);
  return caminho;
}

bool TZuliDPGerarRemessa::ModoRelatorio() const {
  return Texto("pRelatorioProcesso").compare(QLatin1String("R"), Qt::CaseInsensitive) == 0;
}

TZuliDMRemessa* TZuliDPGerarRemessa::DadosUltimaRemessa() const { return FOrigem ? &FOrigem->Dados() : nullptr; }

void TZuliDPGerarRemessa::Executar() {
  TnDMPowerParam::Executar();
  // The run numbers titles: a later proposal reads the account again.
  FProximoLido.reset();
  DizerValoresLembrados();
  FDestino.reset();
  FGerente.reset();
  FOrigem.reset();
  const int layout = Layout();
  const auto erro = [this](const QString& t) { Msg(TnTipoMensagem::ntMsgErro, t); };

  if (Param("pVariacao").enabled() && Texto("pVariacao").size() > 3)
    throw Error(QStringLiteral("A variação da carteira deve ter no máximo três dígitos"));
  if (Param("pNegativacaoDias").enabled() && Texto("pNegativacaoDias").toInt() >= 100)
    throw Error(QStringLiteral("O valor de \"Número de dias para negativação automática\" deve ser menor que 100"));
  Param("pCodigoBancoCorrespondente").SetAsString(QStringLiteral("0"));
  FLayout = layout;
  FOrigem = std::make_unique<TnOrigemRemessa>();
  FOrigem->Sigcb = false;
  FOrigem->SetMsgExibir(true);
  FOrigem->SetMsgLista(&GetMsgLista());
  Escolha escolha = CriarDestino(PegarCodigoBancoCaixaConta(), layout);
  FDestino = std::move(escolha.destino);
  // A refusal ends the run as if it had not begun: no source, no layout.
  const auto recusar = [&](const QString& t) {
    FDestino.reset();
    FOrigem.reset();
    erro(t);
  };
  if (Texto("pEmissaoBoleto") == QLatin1String("3") && !FDestino->BancoEmiteENumera())
    return recusar(QStringLiteral(
        "A Emissão de Boleto selecionada disponibiliza apenas os Leiautes \"BB - Padrão CNAB 240\", \"Leiaute "
        "BANCOOB - Padrão 240\" e \"Leiaute SICOOB - Padrão 240\"."));
  if (const QString recusa = FDestino->Recusa(CorridaDoLeiaute(layout)); !recusa.isEmpty()) return recusar(recusa);
  SetarNomeArquivo();
  FGerente = std::make_unique<TnGerenteRemessa>(FOrigem.get(), FDestino.get(), &npqPowerParam);

  if (Texto("pEmissaoBoleto") == QLatin1String("2")) {
    const QVariant n = nDMSQLDataSet().PegarValorCampo(
        QStringLiteral("CONTARECEBER"), QStringLiteral("NOSSONUMERO"),
        QStringLiteral("CODIGOESCRIT = ? and CODIGOCAIXACONTA = ? and NUMERODCTOCR = ?"),
        {Param("pCodigoEscrit").GetAsInteger(), Param("pContaCaixa").GetAsInteger(),
         Texto("pSerieNS") + Texto("pNotaInicial")});
    Param("pNossoNumero").SetAsString(n.isNull() ? QStringLiteral("0") : n.toString());
  }
  FGerente->Executar();
  Param("pCds").SetAsString(FOrigem->ReferenciaDados());
}

void TZuliDPGerarRemessa::DepoisExecutareFecharTransacao() {
  // The file lands at its path as the numbers commit; a commit that fails takes it back.
  const QString caminho = Texto("pCaminhoArquivo");
  const bool comArquivo = FDestino && FDestino->TemArquivo();
  if (FDestino) FDestino->ConfirmarArquivo();
  try {
    TnDMPowerParam::DepoisExecutareFecharTransacao();
  } catch (...) {
    if (comArquivo) QFile::remove(caminho);
    throw;
  }
  if (!FOrigem || ModoRelatorio()) return;
  if (FOrigem->Dados().nClientDataSet.isEmpty()) {
    Msg(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRemessaSemTitulos"));
  } else {
    for (const QString& m : FDestino->GetMensagens()) Msg(TnTipoMensagem::ntMsgInformacao, m);
    Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído!"));
    Msg(TnTipoMensagem::ntMsgInformacao, caminho);
    if (Ndialogs::nMessageDlg(Vdconsts::text("ZuliSRemessaImpRelatorio"), DlgKind::Warning,
                              {QStringLiteral("Sim"), QStringLiteral("Não")}) == 0)
      MostrarRelatorio();
  }
  FGerente.reset();
  FDestino.reset();
}

void TZuliDPGerarRemessa::MostrarRelatorio() {
  auto relatorio = CriarDMNovo(QStringLiteral("ZuliRRRemessa"));
  auto* rr = dynamic_cast<TnDMPowerParam*>(relatorio.get());
  if (!rr) return;
  for (const char* alias : ParametrosRelatorioRemessa)
    if (TnpqParamItem* p = rr->npqPowerParam.ParamUnCheck(QLatin1String(alias))) {
      try {
        p->SetAsString(Texto(alias));
      } catch (const EnParam&) {
        // the report lists what it can show
      }
    }
  if (TnpqParamItem* p = rr->npqPowerParam.ParamUnCheck(QStringLiteral("pAceite"))) p->SetAsString("0");
  if (TnpqParamItem* p = rr->npqPowerParam.ParamUnCheck(QStringLiteral("pRelatorioProcesso"))) p->SetAsString("P");
  if (TnpqParamItem* p = rr->npqPowerParam.ParamUnCheck(QStringLiteral("pClientDataSet")))
    p->SetAsString(Texto("pCds"));
  FNaoEhPrimeiraVez = true;
  const RunResult r = ProcessRunner().run(*rr);
  // The report's messages as it gave them, each of its own kind.
  for (const auto& m : rr->GetMsgLista().roots()) Msg(m->kind, m->text);
  if (r.status == RunResult::Status::Falhou) Msg(TnTipoMensagem::ntMsgErro, r.mensagem);
}

static const ClassRegistrar registro{{
    .name = "TZuliDPGerarRemessa",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarRemessa>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Financeiro03,
               .caption = "Gerar Arquivo Remessa Bancária",
               .index = 32,
               .modules = {Modulo::Zuli}}},
}};
