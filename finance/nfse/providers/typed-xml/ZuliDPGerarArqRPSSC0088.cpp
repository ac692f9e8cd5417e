// Florianópolis (system 18): one request per invoice, for upload. Every
// request is built in memory and the files are written only when the whole
// range passed; nothing is sent and nothing but the office's lot is written.
#include <platform/clock.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/nfse_sistema.h>
#include <platform/registry.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QRegularExpression>
#include <algorithm>

#include "ZuliProvedoresFlorianopolis.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;

namespace {

// Arguments fill the markers in order, so a changed text must keep their number, order and kind:
// ZuliSSC0088TipoInscricao takes the document, the client code and then the kind sent, and
// ZuliSSC0088Geradas takes an int.
const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSSC0088Cancelado", "Não foi possível gerar a requisição pois RPS já está cancelado."},
    {"ZuliSSC0088SemComplemento", "Requisição não gerada pois RPS não possui complemento cadastrado."},
    {"ZuliSSC0088SemComplementoTodos", "Nenhum RPS da faixa informada possui complemento cadastrado."},
    {"ZuliSSC0088NenhumaGerada", "Nenhuma requisição gerada."},
    {"ZuliSSC0088Geradas", "%d requisições de emissão de NFS-e foram geradas com sucesso"},
    {"ZuliSSC0088Aedf",
     "O valor do campo \"AEDF\" da configuração de NFSe associada a Florianópolis-SC deve ter 6 ou 7 caracteres."},
    {"ZuliSSC0088QuantidadeInvalida", "O serviço \"%s\" tem quantidade %s: informe uma quantidade maior que zero."},
    {"ZuliSSC0088TipoInscricao",
     "O documento %s do cliente %s não corresponde ao tipo de inscrição cadastrado; enviado como %s."},
};

const QString kDsig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");

// Executar loads the range, builds one XML text per accepted invoice in FRequisicoes, then saves
// them together. GerarRequisicao and its helpers take no invoice argument; they read the rows on
// which the FCtx datasets stand.
class TZuliDPGerarArqRPSSC0088 : public TZuliGerarArqRPS {
  Q_OBJECT
 public:
  void Executar() override {
    TZuliGerarArqRPS::Executar();
    ValidarCarregarParametros();
    // Results of an earlier run on the same instance are dropped, or they would be saved again
    // with this one.
    FQtdeRequisicoesGeradas = 0;
    FCtx.FOcorreramErros = false;
    FRequisicoes.clear();
    if (FCtx.FSistemaNFSe == SistemaNFSe::Nenhum) FCtx.FSistemaNFSe = PegarSistemaNFSeEscritorio(FCtx.FParCodigoEscrit);
    FNamespace = NamespaceDaInstalacao(FCtx.FParCodigoEscrit, QStringLiteral("NamespaceSchema"));
    CarregarDadosRps();
    bool algumComplemento = false;
    {
      // The loaded sources live for this block alone. The requests leave it as finished text in
      // FRequisicoes.
      const rps::FontesCarregadas fontes(FCtx);
      if (FCtx.curCFGESCRITORIO->isEmpty()) {
        MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsAbrasfSemNotas"));
        return;
      }
      CarregarCfgEscritorio();
      CarregarDadosComplemento();
      algumComplemento = GerarRequisicoes();
    }
    if (FQtdeRequisicoesGeradas == 0) {
      // Say why: every invoice cancelled, or none with its complement.
      MsgTree(TnTipoMensagem::ntMsgAviso,
              Vdconsts::text(algumComplemento ? "ZuliSRpsAbrasfTodosCancelados" : "ZuliSSC0088SemComplementoTodos"));
      FCtx.FOcorreramErros = true;
    }
    // One raised flag drops the whole range, including requests already built, because saving
    // comes after this return.
    if (FCtx.FOcorreramErros) {
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSSC0088NenhumaGerada"));
      return;
    }
    SalvarRequisicoes();
  }

  QString MontarDescrVencimentoObs() override { return DadosAdicionaisComRetencoes(FCtx); }

  // One line per CNAE, in ascending order: descriptions listed with their
  // values, quantities summed, the unit value the summed value over them.
  rps::TnItemDiscriminacaoArray GerarItensDiscriminacao() override {
    // Quantities are checked on the single lines, before grouping, because a sum would hide them:
    // 0 and 2 of one CNAE add up to an acceptable 2.
    rps::TnItemDiscriminacaoArray linhas = TZuliGerarArqRPS::GerarItensDiscriminacao();
    for (const rps::TnItemDiscriminacao& l : linhas)
      if (l.Quantidade <= Decimal())
        RelatarProblemaGeracaoRPS(
            Vdconsts::text("ZuliSSC0088QuantidadeInvalida", l.Descricao, rps::IntFormatFloat(l.Quantidade, 2)), true);
    // With fewer than two lines there is nothing to merge, and a single line keeps the description
    // and unit value it came with, without the R$ amount added below.
    if (linhas.size() < 2) return linhas;
    // Sorting brings equal CNAEs together, which the grouping depends on: it compares a line with
    // the last group and no earlier one.
    for (qsizetype i = 0; i < linhas.size(); ++i)
      for (qsizetype j = i + 1; j < linhas.size(); ++j)
        if (linhas[j].IdCNAE < linhas[i].IdCNAE) std::swap(linhas[i], linhas[j]);
    rps::TnItemDiscriminacaoArray grupos;
    Decimal valor;
    // Finishes the open group from the running valor. Lines of 2 at 50.00 and 3 at 100.00 give
    // quantity 5 and value 400, so the unit value is 80.00.
    const auto fechar = [&] {
      if (grupos.isEmpty()) return;
      rps::TnItemDiscriminacao& g = grupos.last();
      // Descriptions are joined with a bar in front of each, so the first bar of the group is
      // surplus.
      g.Descricao.remove(0, 1);
      g.ValorUnitarioDescontado =
          g.Quantidade > Decimal() ? Nutil::RoundValor(Dividir(valor, g.Quantidade), 2) : Decimal();
    };
    for (const rps::TnItemDiscriminacao& l : linhas) {
      // The previous group must be closed before the new one is appended and valor cleared, since
      // fechar works on grupos.last() and on that sum. The activity code is taken from the group's
      // first line.
      if (grupos.isEmpty() || grupos.last().IdCNAE != l.IdCNAE) {
        fechar();
        rps::TnItemDiscriminacao novo;
        novo.IdCNAE = l.IdCNAE;
        novo.CodigoAtividade = l.CodigoAtividade;
        grupos << novo;
        valor = Decimal();
      }
      const Decimal total = l.ValorUnitarioDescontado * l.Quantidade;
      // Taken after the append above, which may move the array's elements and leave an older
      // reference dangling.
      rps::TnItemDiscriminacao& g = grupos.last();
      g.Descricao += QStringLiteral("| ") + l.Descricao + QStringLiteral("R$ ") + rps::IntFormatFloat(total, 2);
      g.Quantidade += l.Quantidade;
      valor += total;
    }
    fechar();
    return grupos;
  }

 private:
  // Answers whether any invoice of the range had its complement.
  bool GerarRequisicoes() {
    bool algumComplemento = false;
    Dataset& notas = *FCtx.curCFGESCRITORIO;
    for (notas.first(); !notas.eof(); notas.next()) {
      const auto [serie, numero] = CarregarNotaAtual();
      // Looked up before the item test, so an invoice that is skipped for having no items can
      // still count in the method's answer.
      const bool temComplemento =
          FCtx.curSERVICONOTACOMPLEM->Locate(QStringLiteral("SERIENS;NUMERONS"), {serie, numero}, 0);
      algumComplemento = algumComplemento || temComplemento;
      // An invoice without item rows is taken as cancelled: it is reported and skipped, and the
      // walk goes on.
      if (FCtx.curSERVICONOTAITEM->isEmpty()) {
        RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSSC0088Cancelado"), false);
        continue;
      }
      if (!temComplemento) {
        RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSSC0088SemComplemento"), false);
        continue;
      }
      // Must be built while the datasets still stand on this invoice.
      FRequisicoes << GerarRequisicao();
      ++FQtdeRequisicoesGeradas;
    }
    return algumComplemento;
  }

  // The order of the three Preencher calls, and of the additions inside them, is the order of the
  // elements in the request. Empty nodes are cleared last, when all values are in.
  QString GerarRequisicao() {
    TnXMLDocument doc;
    XmlNode raiz = doc.CriarDocumento(QStringLiteral("InfRequisicao"), FNamespace);
    PreencherCabecalho(raiz);
    PreencherDadosServico(raiz);
    PreencherTomador(raiz);
    Nutilxml::LimparNoVazio(raiz);
    QString xml = raiz.XML();
    // The signature's prefix is declared, though nothing is signed.
    const QString abertura = QStringLiteral("<InfRequisicao xmlns=\"%1\"").arg(zuli::nfse::kit::Esc(FNamespace));
    // The opening is built with the escaped namespace because the serialised text holds it in that
    // form. If the root starts differently, nothing is inserted.
    if (xml.startsWith(abertura)) xml.insert(abertura.size(), QStringLiteral(" xmlns:dsig=\"%1\"").arg(kDsig));
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml;
  }

  void PreencherCabecalho(XmlNode raiz) {
    const Dataset* nota = FCtx.curCFGESCRITORIO.get();
    raiz.AddChild(QStringLiteral("Versao"), QStringLiteral("2.0"));
    raiz.AddChild(QStringLiteral("TipoSistema"), EhAmbienteHomologacao() ? QStringLiteral("0") : QStringLiteral("1"));
    // Series and number are joined and cut to ten characters: series "A1" and number 123456789
    // give "A1_1234567".
    raiz.AddChild(
        QStringLiteral("Identificacao"),
        (nota->field(FCtx.ixSERIENS).asString().trimmed() + u'_' + nota->field(FCtx.ixNUMERONS).asString()).left(10));
    XmlNode aedf = raiz.AddChild(QStringLiteral("AEDF"));
    aedf.AddChild(QStringLiteral("AEDF"), PegarAEDF());
    aedf.AddChild(QStringLiteral("TipoAedf"), QStringLiteral("NORMAL"));
    raiz.AddChild(QStringLiteral("DataEmissao"), Nutil::Now().date().toString(QStringLiteral("yyyy-MM-dd")));
    raiz.AddChild(QStringLiteral("CFPS"), QString::number(PegarCFPS(*this).value_or(0)));
  }

  void PreencherDadosServico(XmlNode raiz) {
    // The percentage becomes a fraction with at most four decimals and no trailing zeros: 2.5
    // gives 0.025.
    const Decimal taxa = Nutil::RoundValor(Dividir(rps::PegarAliquota(FCtx), Decimal(100)), 4);
    const QString aliquota = rps::ForcarTag(taxa.normalized().toString());
    XmlNode dados = raiz.AddChild(QStringLiteral("DadosServico"));
    // Read once from the complement and repeated on the items. The later conversion to a number
    // drops leading zeros, so "01" is sent as 1, and text that is not a number becomes 0.
    const QString cst = rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), FCtx.ixComplemSITUACAOTRIBUTARIAIPM,
                                   "ixComplemSITUACAOTRIBUTARIAIPM")
                            .asString()
                            .trimmed();
    for (const rps::TnItemDiscriminacao& l : GerarItensDiscriminacao()) {
      XmlNode item = dados.AddChild(QStringLiteral("ItemServico"));
      item.AddChild(QStringLiteral("IdCNAE"), QString::number(l.IdCNAE));
      item.AddChild(QStringLiteral("CodigoAtividade"), QString::number(l.CodigoAtividade));
      item.AddChild(QStringLiteral("DescricaoServico"), l.Descricao);
      item.AddChild(QStringLiteral("CST"), QString::number(cst.toLongLong()));
      item.AddChild(QStringLiteral("Aliquota"), aliquota);
      item.AddChild(QStringLiteral("ValorUnitario"), rps::IntFormatFloat(l.ValorUnitarioDescontado, 2));
      item.AddChild(QStringLiteral("Quantidade"), l.Quantidade.normalized().toString());
      item.AddChild(QStringLiteral("ValorTotal"), rps::IntFormatFloat(l.ValorUnitarioDescontado * l.Quantidade, 2));
    }
    const Decimal total = rps::CalcularValorTotalNota(FCtx);
    // With a zero rate the base is 0.00, while ValorTotalServicos still carries the full total.
    dados.AddChild(QStringLiteral("BaseCalculo"),
                   taxa > Decimal() ? rps::IntFormatFloat(total, 2) : rps::ForcarTag(QStringLiteral("0.00")));
    // The tax amounts come from the last item row, and the withheld part is added to the other: 30
    // and 20 give 50.
    Dataset* itens = FCtx.curSERVICONOTAITEM.get();
    if (!itens->isEmpty()) itens->last();
    const Decimal iss = rps::Campo(itens, FCtx.ixVALORISS, "ixVALORISS").asDecimal() +
                        rps::Campo(itens, FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO").asDecimal();
    dados.AddChild(QStringLiteral("ValorISSQN"), rps::ForcarTag(rps::IntFormatFloat(iss, 2)));
    dados.AddChild(QStringLiteral("ValorTotalServicos"), rps::IntFormatFloat(total, 2));
    // Kept even when it holds only its line break.
    dados.AddChild(QStringLiteral("DadosAdicionais"), rps::ForcarTag(MontarDescrVencimentoObs()));
  }

  void PreencherTomador(XmlNode raiz) {
    const Dataset* nota = FCtx.curCFGESCRITORIO.get();
    const auto campo = [&](int ix, const char* cache) { return rps::Campo(nota, ix, cache).asString(); };
    XmlNode tomador = raiz.AddChild(QStringLiteral("Tomador"));
    XmlNode id = tomador.AddChild(QStringLiteral("IdentificacaoTomador"));
    const QString documento = rps::PegarInscrFederalTomador(FCtx);
    // The registered kind decides when the length settles nothing. Eleven characters make a CPF
    // and fourteen a CNPJ, with a warning if the registration disagrees; a number of another
    // length follows the registration without that warning.
    const bool cpfCadastrado = campo(FCtx.ixTIPOINSCR, "ixTIPOINSCR").trimmed() == QLatin1String("1");
    // The number decides: a CNPJ never goes out as a CPF, whatever the kind says.
    const bool cpf = documento.size() == 11 || (documento.size() != 14 && cpfCadastrado);
    if ((documento.size() == 11 || documento.size() == 14) && cpf != cpfCadastrado)
      MsgTree(TnTipoMensagem::ntMsgAviso,
              Vdconsts::text("ZuliSSC0088TipoInscricao", documento, campo(FCtx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE"),
                             cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ")));
    id.AddChild(QStringLiteral("DocIdTomador"))
        .AddChild(QStringLiteral("CPFCNPJ"))
        .AddChild(cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ"), documento);
    id.AddChild(QStringLiteral("InscricaoMunicipal"), campo(FCtx.ixINSCRMUNIC, "ixINSCRMUNIC").trimmed());
    tomador.AddChild(QStringLiteral("RazaoSocial"), campo(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO").left(80));
    XmlNode end = tomador.AddChild(QStringLiteral("Endereco"));
    end.AddChild(QStringLiteral("Logradouro"), PegarEnderTomador(80));
    end.AddChild(QStringLiteral("NumeroEndereco"), campo(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE"));
    end.AddChild(QStringLiteral("ComplementoEndereco"),
                 campo(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE").left(30));
    end.AddChild(QStringLiteral("Bairro"), PegarBairroTomador(60));
    end.AddChild(QStringLiteral("Municipio"))
        .AddChild(QStringLiteral("CodigoMunicipio"), QString::number(rps::PegarCodigoRaisMunicipioTomador(FCtx)));
    end.AddChild(QStringLiteral("CodigoPostal")).AddChild(QStringLiteral("CEP"), rps::PegarCEPTomador(FCtx));
    end.AddChild(QStringLiteral("UF"), campo(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO"));
    XmlNode contato = tomador.AddChild(QStringLiteral("Contato"));
    contato.AddChild(QStringLiteral("Email"), rps::PegarEmailTomador(FCtx, 80));
    bool ok = false;
    // Area code and number are joined and must form a whole number: "48" and "33334444" give
    // 4833334444, while a hyphen between the digits makes the conversion fail and 0 is sent.
    const qint64 telefone =
        (campo(FCtx.ixDDDFONECLIENTE, "ixDDDFONECLIENTE") + campo(FCtx.ixNUMEROFONECLIENTE, "ixNUMEROFONECLIENTE"))
            .left(14)
            .toLongLong(&ok);
    contato.AddChild(QStringLiteral("Telefone"), QString::number(ok ? telefone : 0));
  }

  QString PegarAEDF() {
    // The field on the invoice row comes first, the configuration second. A length other than 6 or
    // 7 throws, which leaves Executar before SalvarRequisicoes, so no file of the range is
    // written.
    QString aedf = rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixAEDFEscrit, "ixAEDFEscrit").asString().trimmed();
    if (aedf.isEmpty()) aedf = AedfDaConfiguracao();
    if (aedf.size() < 6 || aedf.size() > 7) throw Error(Vdconsts::text("ZuliSSC0088Aedf"));
    return aedf;
  }

  // The key's value as typed: its blanks count in the length check.
  QString AedfDaConfiguracao() const {
    const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit);
    if (!cfg) return {};
    for (const QString& linha : cfg->configuracoes.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
      const qsizetype igual = linha.indexOf(u'=');
      // The first line whose key matches wins, in upper or lower case: "aedf=123456" gives
      // "123456". A line that starts with the equals sign has no key and is passed over.
      if (igual > 0 && linha.left(igual).trimmed().compare(QLatin1String("AEDF"), Qt::CaseInsensitive) == 0)
        return linha.mid(igual + 1);
    }
    return {};
  }

  void SalvarRequisicoes() {
    QStringList arquivos;
    for (qsizetype i = 0; i < FRequisicoes.size(); ++i) {
      // Requests take consecutive numbers from FParLote: starting at 40, three files are numbered
      // 40, 41 and 42. The number keeps the names apart even when two are written in the same
      // millisecond.
      const QString nome = FCtx.FParPath + QStringLiteral("Requisicao_") + QString::number(FCtx.FParLote + i) + u'_' +
                           Nutil::Now().toString(QStringLiteral("yyMMddhhmmsszzz")) + QStringLiteral(".xml");
      TnUtilNFSE::SalvarArquivoComoUTF8(FRequisicoes[i], nome);
      arquivos << nome;
    }
    MessageNode* linha = MsgTree(TnTipoMensagem::ntMsgConfirmacao,
                                 Vdconsts::text("ZuliSSC0088Geradas", static_cast<int>(arquivos.size())));
    for (const QString& a : arquivos) MsgTree(TnTipoMensagem::ntMsgInformacao, a, linha);
    // The last number used is what gets recorded, 42 for three requests from 40. This needs at
    // least one request, which Executar has made sure of.
    FCtx.FNumeroLote = QString::number(FCtx.FParLote + FQtdeRequisicoesGeradas - 1);
    rps::GravaLoteBanco(FCtx);
  }

  int FQtdeRequisicoesGeradas = 0;
  // One finished XML text per request, in invoice order; its size and FQtdeRequisicoesGeradas grow
  // together.
  QStringList FRequisicoes;
  QString FNamespace;
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSSC0088", fabrica<TZuliDPGerarArqRPSSC0088>));

}  // namespace

#include "ZuliDPGerarArqRPSSC0088.moc"
