/*
 * Generates the accounting entries of an office's period and delivers them to one of four
 * destinations. Executar sets up a TZuliOrigemContab from the parameters, lets it generate and
 * pair the documents, and passes the result to the writer chosen by pDestino: a file, the
 * accounting books, the finance entries or a preview in the message list. Generation comes before
 * delivery, except in a run of invoices alone for the finance entries, where documents are written
 * in batches while they are generated. The counters FGravados and FExcluidos describe the last run
 * only.
 */
#include "ZuliDPGerarContabilizacao.h"
#include "ZuliIntegracaoMenus.h"
#include "ZuliOrigemContab.h"

#include <platform/parametros_periodo.h>
#include <platform/componente.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QDir>
#include <QFileInfo>

#include <optional>

using namespace platform;

namespace {

// The values are those of the pDestino list. Value 4, the preview, has no name here: it falls into
// the default branch of the switch in Executar, as would any other number.
enum Destino { Exportacao = 1, Integracao = 2, Gerados = 3 };

// Invoices whose entries are written together: a billing run's slice holds
// a few of these at a time, never all its postings.
constexpr int kNotasPorGravacao = 500;

}  // namespace

TZuliDPGerarContabilizacao::TZuliDPGerarContabilizacao(QObject* parent) : TnDMPowerParam(parent) {
  // The rows are supplied through TZuliOrigemContab, which receives the address of this dataset in
  // Executar. The definitions have to be in place before createDataSet, which builds the in-memory
  // table from them.
  nCdsErroRateio.setFieldDefs({{.name = "CodigoCliente", .type = FieldType::Integer, .label = "Cliente"},
                               {.name = "NomeCliente", .type = FieldType::String, .size = 100, .label = "Nome"},
                               {.name = "CodigoServico", .type = FieldType::Integer, .label = "Serviço"},
                               {.name = "NomeServico", .type = FieldType::String, .size = 100, .label = "Descrição"},
                               {.name = "CodigoErroRateio", .type = FieldType::Integer, .label = "Erro"}});
  nCdsErroRateio.createDataSet();
  // Makes the dataset reachable by name as a component of this module.
  new TnComponenteDataset(this, QStringLiteral("nCdsErroRateio"), nCdsErroRateio);
}

void TZuliDPGerarContabilizacao::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  AddParamsPeriodo(params, 0, 1);
  AddParamEscritorio(params, 2);
  params.AddParam({.alias = "pNumeroDcto", .caption = "Número Documento", .position = 3, .maxLength = 10});
  // 3 and 4 are set by the parts that drive the process by name.
  params.AddParam({.alias = "pDestino",
                   .caption = "Destino",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 4,
                   .list = "Exportação=1;Integração=2;Lançamentos do financeiro=3;Prévia=4",
                   .required = true,
                   .defaultValue = "2"});
  // The checked values arrive as one text joined by semicolons, such as "0;2" for invoices and
  // receipts; Executar splits it again.
  params.AddParam({.alias = "pGerar",
                   .caption = "Gerar",
                   .kind = TnTipoParam::ntpCheckLista,
                   .position = 5,
                   .list = "Faturamento=0;Contas a Receber=1;Recebimentos=2",
                   .required = true,
                   .defaultValue = "0;1;2"});
  params.AddParam({.alias = "pCaminhoArquivo", .caption = "Arquivo", .position = 6, .dictionary = "DICARQUIVOSALVAR"});
  params.AddParam({.alias = "pGerarInscFederal",
                   .caption = "Gerar Inscrição Federal Cliente",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 7,
                   .list = "Sim=1;Não=0",
                   .defaultValue = "0"});
  // Hidden parameters, without caption or default, for code that fills them by alias. This class
  // reads none of them itself; the origin is given the whole parameter set.
  for (const auto& [alias, posicao] :
       {std::pair{"pGravarManual", 90}, std::pair{"pGrupoLcto", 95}, std::pair{"pSerieNS", 100},
        std::pair{"pNumeroNS", 105}, std::pair{"pCodigoCabecalho", 110}, std::pair{"pValidarJaExiste", 115},
        std::pair{"pNotasNS", 120}})
    params.AddParam({.alias = alias, .kind = TnTipoParam::ntpOculto, .position = posicao, .visible = false});
  // Last, because it looks up pDestino and touches two other fields that must already have been
  // declared. It sets their starting state before any change has been notified.
  AjustarDestino();
}

// File name and federal registration option are enabled and required only for destination 1. If
// pDestino cannot be found, the pointer is null and the case counts as not exporting.
void TZuliDPGerarContabilizacao::AjustarDestino() {
  const TnpqParamItem* d = npqPowerParam.ParamUnCheck(QStringLiteral("pDestino"));
  const bool exportacao = d && d->GetAsString().trimmed() == QLatin1String("1");
  for (const char* alias : {"pCaminhoArquivo", "pGerarInscFederal"}) {
    npqPowerParam.EdEnabledField(QLatin1String(alias), exportacao);
    npqPowerParam.EdRequiredField(QLatin1String(alias), exportacao);
  }
}

void TZuliDPGerarContabilizacao::npqPowerParamParamChange(TnpqParamItem& item) {
  TnDMPowerParam::npqPowerParamParamChange(item);
  if (item.alias().compare(QLatin1String("pDestino"), Qt::CaseInsensitive) == 0) AjustarDestino();
}

void TZuliDPGerarContabilizacao::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  // Repeated here so that the two fields agree with pDestino however its value was set, not only
  // after a change notification.
  AjustarDestino();
  // Equal dates are accepted as a period of one day.
  if (Param("pDataInicial").GetAsDate() > Param("pDataFinal").GetAsDate())
    throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("A data inicial é posterior à data final."));
  // Only the file export needs a path; for the other destinations an empty one is no error.
  if (Param("pDestino").GetAsString().trimmed() == QLatin1String("1") && Param("pCaminhoArquivo").isEmpty())
    throw EnParam(QStringLiteral("pCaminhoArquivo"), QStringLiteral("Informe o arquivo da exportação contábil."));
}

void TZuliDPGerarContabilizacao::Executar() {
  TnDMPowerParam::Executar();
  // Reset first, so a run that stops early or only previews reports 0 and not the figures of the
  // run before.
  FGravados = 0;
  FExcluidos = 0;
  // Text that is not a number becomes 0, which has no case of its own and leads to the preview,
  // where nothing is written to the books.
  const int destino = static_cast<int>(Param("pDestino").GetAsString().trimmed().toInt());
  const QStringList gerar = Param("pGerar").GetAsString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  // Compares whole trimmed items, so "0; 2" matches "0" and "2" but not "1". An empty pGerar
  // selects nothing.
  const auto escolhido = [&](const char* v) {
    for (const QString& g : gerar)
      if (g.trimmed() == QLatin1String(v)) return true;
    return false;
  };
  // Has to come before the origin receives the list, or messages of an earlier run would mix with
  // the new ones.
  LimparMsgLista();

  TZuliOrigemContab origem(npqPowerParam, &GetMsgLista(), &nCdsErroRateio);
  origem.SetGerarFaturamento(escolhido("0"));
  origem.SetGerarContasReceber(escolhido("1"));
  origem.SetGerarRecebimentos(escolhido("2"));
  origem.SetGerarInscFederal(Param("pGerarInscFederal").GetAsString().trimmed() == QLatin1String("1"));
  origem.SetDestino(destino);
  // Only the paired documents are written.
  origem.SetSoDocumentos(true);
  // Declared outside the switch because the batch callback below captures it by reference during
  // Gerar, and the Gerados case later reads its count.
  kux::TnDestinoContabGerado gerado;
  // Invoices alone come one after the other: each is written soon after it
  // is paired, all in one transaction, so that a refusal of the origin
  // leaves none of them (nor the persons' new accounts).
  std::optional<TransactionGuard> escoamento;
  // Batch writing applies only to "0" alone with destination 3. With "0;1", for example, no
  // callback is set and the documents are written together after Gerar. The transaction is opened
  // before generation, so it covers the batches and whatever Gerar itself writes on that
  // connection.
  if (destino == Gerados && escolhido("0") && !escolhido("1") && !escolhido("2")) {
    escoamento.emplace(nDMConexao());
    origem.SetEscoar([&gerado](const std::vector<kux::TDocumentoContab>& d) { gerado.Gravar(d); }, kNotasPorGravacao);
  }
  // Generated first: a refusal of the origin leaves every earlier entry in place.
  origem.Gerar();
  // Reached only when Gerar returned normally; an exception skips it, and no batch is committed
  // here.
  if (escoamento) escoamento->commit();
  const auto& documentos = origem.Grupo().Documentos();

  switch (destino) {
    case Exportacao: {
      // Surrounding blanks are dropped and a relative name is resolved against the current
      // directory, so the closing message shows the full place of the file.
      const QString caminho = QFileInfo(Param("pCaminhoArquivo").GetAsString().trimmed()).absoluteFilePath();
      kux::TnDestinoContabImport arquivo(caminho,
                                         Param("pGerarInscFederal").GetAsString().trimmed() == QLatin1String("1"));
      arquivo.Gravar(documentos);
      FGravados = arquivo.Linhas();
      Msg(TnTipoMensagem::ntMsgInformacao,
          QStringLiteral("Arquivo gerado: %1 (%2 lançamentos).").arg(QDir::toNativeSeparators(caminho)).arg(FGravados));
      break;
    }
    case Integracao: {
      // The company is known only through the origin, and 0 means the office has none configured.
      // Without it there are no books to address, so the run ends before a scope is built.
      if (origem.Empresa() == 0) {
        Msg(TnTipoMensagem::ntMsgErro,
            QStringLiteral(
                "Não foi possível gerar a contabilização pois não existe empresa configurada neste escritório."));
        throw EAbort();
      }
      // One scope serves both the search for existing entries and the writer, so the question put
      // to the user concerns the same company, establishment, period and kinds. With pGerar "0;2"
      // it holds invoicing and receipts, and leaves receivables out.
      kux::TEscopoIntegracao escopo{
          origem.Empresa(), origem.Estab(), Param("pDataInicial").GetAsDate(), Param("pDataFinal").GetAsDate(), {}};
      if (escolhido("0")) escopo.tipos << kux::TnGerarContabilizacao::gcFaturamento;
      if (escolhido("1")) escopo.tipos << kux::TnGerarContabilizacao::gcContaReceber;
      if (escolhido("2")) escopo.tipos << kux::TnGerarContabilizacao::gcRecebimento;
      // Only whether there are any: counting a year's entries cost the run more than asking.
      const bool existentes = kux::TnDestinoContabIntegra::Existe(escopo);
      kux::TnDestinoContabIntegra integra(escopo);
      if (existentes) {
        // The answer is the position of the button: 0 is "Sim". Any other result stops the run, so
        // replacing entries takes an explicit yes.
        if (Ndialogs::nMessageDlg(Vdconsts::text("ZuliSExisteLctoCtb"), DlgKind::Warning,
                                  {QStringLiteral("Sim"), QStringLiteral("Não")}, 0) != 0) {
          Msg(TnTipoMensagem::ntMsgErro, QStringLiteral("Operação Abortada!"));
          // Nothing of the run stays, the persons' new accounts neither.
          throw EAbort();
        }
        // Requested only after the confirmation, and before Gravar, which does the work. When no
        // entries exist the option is left untouched.
        integra.SetExcluirAnteriores(true);
      }
      integra.Gravar(documentos);
      FGravados = integra.Gravados();
      FExcluidos = integra.Excluidos();
      Msg(TnTipoMensagem::ntMsgInformacao,
          QStringLiteral("Integração contábil: %1 lançamentos gravados, %2 excluídos.").arg(FGravados).arg(FExcluidos));
      break;
    }
    case Gerados: {
      // In a batch run the callback has already written the documents; writing them here as well
      // would post them twice. The count on the next line is right in both cases, since the same
      // object did the writing.
      if (!escoamento) gerado.Gravar(documentos);
      FGravados = gerado.Gravados();
      break;
    }
    default: {
      // The preview writes into the message list, and both counters stay at 0.
      kux::TnDestinoContabPrevia previa(&GetMsgLista());
      previa.Gravar(documentos);
      break;
    }
  }
}

// Under its own right: it replaces the period's entries.
static const ClassRegistrar registro({
    .name = "TZuliDPGerarContabilizacao",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarContabilizacao>,
    .menus = {{.category = zuli::menu::Arquivos110,
               .caption = "Gerar Contabilização",
               .index = 10,
               .separador = true,
               .modules = {Modulo::Zuli}}},
});
