#include "ZuliDPAjustarDadosContaReceber.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/finance/integracao.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/parametros_periodo.h>

#include <QDir>
#include <QScopeGuard>

#include "ZuliPkMenus.h"

using namespace platform;

namespace {

const QString kFimLinha = QStringLiteral("\r\n");

Decimal dec(const Field& f) { return f.isNull() ? Decimal() : Decimal::fromVariant(f.value()); }
int inteiro(const Field& f) { return f.isNull() ? 0 : static_cast<int>(f.asInteger()); }

// Receipts of the office from the date on without a cash link, with what
// their settlement needs from the receivable, the configuration and the client.
const char* const kRecebimentos =
    "select CR.CODIGOESCRIT, CR.NUMERODCTOCR, CR.SEQCR, CR.DATARCTOCR, CR.VALORRCTOCR, CR.MULTARCTOCR,"
    " CR.JURORCTOCR, CR.DESCONTORCTOCR, CR.VALORTARIFA, CR.OBSERVRCTO, CR.CODIGOCAIXACONTA, CR.CODIGOCAIXAPLANOCR,"
    " CR.CODIGOCAIXAPLANOCRMULTA, CR.CODIGOCAIXAPLANOCRJURO, CR.CODIGOCAIXAPLANOCRDCTO, CR.CODIGOCAIXAPLANOTARIFA,"
    " CR.VALORDEVOLVER, CR.CODIGOSERVICOESCRITDEV, CR.DATADEVVALOR, CR.CHAVERELACCAIXA, CR.CODIGOUSUARIO,"
    " CR.DATAHORALCTO, CR.ORIGEMDADO, SD.CODIGOCAIXAPLANO as CODIGOCAIXAPLANOSERV,"
    " CC.CODIGOCAIXAPLANO as CODIGOCAIXAPLANOCC, CFG.CODIGOSERVICOESCRITTROCO as CODIGOSERVICOESCRITTROCOCFG,"
    " CFG.CODIGOCAIXAPLANORCTOMULTA as CODIGOCAIXAPLANOCRMULTACFG,"
    " CFG.CODIGOCAIXAPLANORCTOJURO as CODIGOCAIXAPLANOCRJUROCFG,"
    " CFG.CODIGOCAIXAPLANORCTODCTO as CODIGOCAIXAPLANOCRDCTOCFG,"
    " CFG.CODIGOCAIXAPLANORCTOTARIFA as CODIGOCAIXAPLANOTARIFACFG, ST.CODIGOCAIXAPLANO as CODIGOCAIXAPLANOSERVCFG,"
    " R.VALORCR, R.VALORCR as VALORRECEBER, R.SERIENS, R.NUMERONS, R.OBSERVCR, P.NOME"
    " from CONTARECEBIDA CR"
    " join CONTARECEBER R on R.CODIGOESCRIT = CR.CODIGOESCRIT and R.NUMERODCTOCR = CR.NUMERODCTOCR"
    " join CFGESCRITORIO CFG on CFG.CODIGOESCRIT = CR.CODIGOESCRIT"
    " join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = R.CODIGOCLIENTE"
    " left join SERVICOESCRIT SD on SD.CODIGOSERVICOESCRIT = CR.CODIGOSERVICOESCRITDEV"
    " left join CAIXACONTA CC on CC.CODIGOCAIXACONTA = CR.CODIGOCAIXACONTA"
    " left join SERVICOESCRIT ST on ST.CODIGOSERVICOESCRIT = CFG.CODIGOSERVICOESCRITTROCO"
    " where CR.CODIGOESCRIT = ? and CR.DATARCTOCR >= ? and not exists (select 1 from KUXACERTOCXFINCR L"
    " where L.CODIGOESCRIT = CR.CODIGOESCRIT and L.NUMERODCTOCR = CR.NUMERODCTOCR and L.SEQCR = CR.SEQCR)"
    " order by CR.NUMERODCTOCR, CR.SEQCR";

}  // namespace

TZuliDPAjustarDadosContaReceber::TZuliDPAjustarDadosContaReceber(QObject* parent) : TnDMPowerParam(parent) {
  // The run opens its own transaction, so that a refusal before any write leaves none.
  FNaoCriarTrans = true;
}

void TZuliDPAjustarDadosContaReceber::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
}

void TZuliDPAjustarDadosContaReceber::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  AddParamEscritorio(params, 0);
  params.AddParam({.alias = "pCodigoContaOrigemPadrao",
                   .caption = "Conta Origem Padrão",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 1,
                   .dictionary = "CODIGOCONTA",
                   .required = true});
  params.AddParam({.alias = "pDataInicial",
                   .caption = "Data Inicial Recebimentos",
                   .kind = TnTipoParam::ntpData,
                   .position = 2,
                   .dictionary = "DICDATA",
                   .required = true});
}

int TZuliDPAjustarDadosContaReceber::SalvarTransacao(kux::TZuliIntegracaoKuxRecebCR& integracao) {
  return integracao.SalvarTransacao();
}

void TZuliDPAjustarDadosContaReceber::Executar() {
  TnDMPowerParam::Executar();
  FParCodigoEscrit = static_cast<int>(Param("pCodigoEscrit").GetAsInteger());
  FParDataInicial = Param("pDataInicial").GetAsDate();
  FParCodigoContaOrigemPadrao = static_cast<int>(Param("pCodigoContaOrigemPadrao").GetAsInteger());
  FArquivoLog.clear();
  if (!FParDataInicial.isValid())
    throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("Informe a Data Inicial Recebimentos."));
  const QVariant tipo =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA"),
                                      QStringLiteral("CODIGOCONTA = ?"), {FParCodigoContaOrigemPadrao});
  if (tipo.isNull() || tipo.toInt() != 2) throw Error(QStringLiteral("Conta Padrão não existe ou não é analítica"));

  QString log;
  FErros.clear();
  FNroRecebsNaoIntegrados = 0;
  bool desfeito = false;
  std::unique_ptr<Dataset> r =
      nDMConexao().ExecuteQueryView(QString::fromLatin1(kRecebimentos), {FParCodigoEscrit, FParDataInicial});
  const auto final = qScopeGuard([&] {
    GetProgresso().ConfigurarProgressoTotal(0);
    if (!FErros.isEmpty()) log += kFimLinha + QStringLiteral("Erros:") + kFimLinha + FErros;
    if (log.isEmpty()) return;
    // After a rollback the codes name transactions that no longer exist.
    if (desfeito)
      log = QStringLiteral("Execução desfeita: nenhum recebimento foi integrado (não gravado).") + kFimLinha + log;
    const QString pasta = Nutil::PegarDirTemp();
    if (FNroRecebsNaoIntegrados > 0)
      Msg(TnTipoMensagem::ntMsgAviso,
          QStringLiteral("%1 recebimentos não puderam ser integrados.").arg(FNroRecebsNaoIntegrados));
    if (!QDir().mkpath(pasta)) return;
    const QString arquivo = Nutilarquivo::JuntarCaminho(pasta, NomeLog());
    try {
      Nutilarquivo::GravarArquivo(log, arquivo, true);
    } catch (const Error& e) {
      Msg(TnTipoMensagem::ntMsgErro, e.mensagem());
      return;
    }
    FArquivoLog = arquivo;
    Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Informações em: ") + arquivo);
  });
  if (r->isEmpty()) {
    Msg(TnTipoMensagem::ntMsgAviso,
        QStringLiteral("Não existem recebimentos não integrados realizados a partir da data informada."));
    return;
  }
  GetProgresso().ConfigurarProgressoTotal(*r, QStringLiteral("Integrando Recebimentos..."));
  kux::TZuliIntegracaoKuxRecebCR integracao;
  TnDMConexao& con = nDMConexao();
  TransactionGuard transacao(con);
  r->first();
  // The configuration is the office's: the same on every row.
  const struct {
    const char* coluna;
    const char* nome;
  } planos[] = {{"CODIGOCAIXAPLANOCRMULTACFG", "Multas"},
                {"CODIGOCAIXAPLANOCRJUROCFG", "Juros"},
                {"CODIGOCAIXAPLANOCRDCTOCFG", "Descontos"},
                {"CODIGOCAIXAPLANOTARIFACFG", "Tarifa"}};
  for (const auto& p : planos)
    if ((*r)[QLatin1String(p.coluna)].isNull()) {
      Msg(TnTipoMensagem::ntMsgErro, QStringLiteral("Você deve informar uma conta no campo \"Plano Despesa / Receita "
                                                    "%1 Recebimentos\" da configuração do escritório")
                                         .arg(QLatin1String(p.nome)));
      return;
    }
  QString processado;
  try {
    for (; !r->eof(); r->next()) {
      GetProgresso().IncProgressoTotal();
      processado = QStringLiteral("%1|%2|%3")
                       .arg((*r)["CODIGOESCRIT"].asString(), (*r)["NUMERODCTOCR"].asString(), (*r)["SEQCR"].asString());
      log += processado + QLatin1Char('|');
      log += IntegrarRecebimento(*r, integracao) + kFimLinha;
    }
    transacao.commit();
  } catch (...) {
    transacao.rollback();
    desfeito = true;
    // No code of this run stands: the log keeps which receipts were reached.
    QString semCodigos;
    for (const QString& linha : log.split(kFimLinha, Qt::SkipEmptyParts))
      semCodigos += linha.section(QLatin1Char('|'), 0, 2) + QLatin1Char('|') + kFimLinha;
    log = semCodigos;
    Msg(TnTipoMensagem::ntMsgErro,
        QStringLiteral("A integração foi desfeita: nenhum recebimento foi integrado. Falha em %1.").arg(processado));
    throw;
  }
  Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído!"));
}

QString TZuliDPAjustarDadosContaReceber::IntegrarRecebimento(const Dataset& r, kux::TZuliIntegracaoKuxRecebCR& i) {
  QString erro;
  const Decimal desconto = dec(r["DESCONTORCTOCR"]);
  i.CodigoEscrit = inteiro(r["CODIGOESCRIT"]);
  i.NumeroDctoCR = r["NUMERODCTOCR"].asString();
  i.SeqCR = inteiro(r["SEQCR"]);
  i.DataRcto = r["DATARCTOCR"].value().toDate();
  i.ValorRecebido = dec(r["VALORRCTOCR"]) + desconto;
  i.ValorMulta = dec(r["MULTARCTOCR"]);
  i.ValorJuro = dec(r["JURORCTOCR"]);
  i.ValorDesconto = desconto;
  i.ValorTarifa = dec(r["VALORTARIFA"]);
  i.ValorDevolver = dec(r["VALORDEVOLVER"]);
  i.Observacao = r["OBSERVRCTO"].isNull() ? QString() : r["OBSERVRCTO"].asString();
  i.CodigoCaixaPlanoCR =
      r["CODIGOCAIXAPLANOCR"].isNull() ? FParCodigoContaOrigemPadrao : inteiro(r["CODIGOCAIXAPLANOCR"]);
  i.CodigoServicoEscritDev = inteiro(r["CODIGOSERVICOESCRITDEV"]);
  const auto plano = [&r](const char* proprio, const char* cfg) {
    const Field& f = r[QLatin1String(proprio)];
    return f.isNull() ? inteiro(r[QLatin1String(cfg)]) : inteiro(f);
  };
  i.CodigoCaixaPlanoMulta = plano("CODIGOCAIXAPLANOCRMULTA", "CODIGOCAIXAPLANOCRMULTACFG");
  i.CodigoCaixaPlanoJuro = plano("CODIGOCAIXAPLANOCRJURO", "CODIGOCAIXAPLANOCRJUROCFG");
  i.CodigoCaixaPlanoDesconto = plano("CODIGOCAIXAPLANOCRDCTO", "CODIGOCAIXAPLANOCRDCTOCFG");
  i.CodigoCaixaPlanoTarifa = plano("CODIGOCAIXAPLANOTARIFA", "CODIGOCAIXAPLANOTARIFACFG");
  i.CodigoCaixaPlanoCaixaConta = inteiro(r["CODIGOCAIXAPLANOCC"]);
  i.CodigoCaixaPlanoServicoDev = 0;
  i.OrigemDado = 1;
  // Paid beyond the receivable: the change goes to a change service's plan.
  if (dec(r["VALORRCTOCR"]) > dec(r["VALORCR"])) {
    if (!r["CODIGOSERVICOESCRITDEV"].isNull()) {
      if (r["CODIGOCAIXAPLANOSERV"].isNull())
        erro =
            QStringLiteral("Serviço de troco %1 não tem conta associada").arg(r["CODIGOSERVICOESCRITDEV"].asString());
      else
        i.CodigoCaixaPlanoServicoDev = inteiro(r["CODIGOCAIXAPLANOSERV"]);
    } else if (!r["CODIGOSERVICOESCRITTROCOCFG"].isNull()) {
      if (r["CODIGOCAIXAPLANOSERVCFG"].isNull())
        erro = QStringLiteral("Serviço de troco %1 não tem conta associada")
                   .arg(r["CODIGOSERVICOESCRITTROCOCFG"].asString());
      else
        i.CodigoCaixaPlanoServicoDev = inteiro(r["CODIGOCAIXAPLANOSERVCFG"]);
    } else {
      erro = QStringLiteral(
          "Não há serviço de troco configurado, tanto no recebimento quanto na configuração do"
          " escritório");
    }
  }
  if (erro.isEmpty()) {
    try {
      i.Importar();
    } catch (const Error& e) {
      erro = e.mensagem();
    }
  }
  QString resultado;
  if (erro.isEmpty()) resultado = QString::number(SalvarTransacao(i));
  if (!erro.isEmpty()) {
    ++FNroRecebsNaoIntegrados;
    FErros += QStringLiteral("%1|%2|%3:   %4")
                  .arg(r["CODIGOESCRIT"].asString(), r["NUMERODCTOCR"].asString(), r["SEQCR"].asString(), erro) +
              kFimLinha;
  }
  return resultado;
}

static const ClassRegistrar registro{{
    .name = "TZuliDPAjustarDadosContaReceber",
    .kind = "DP",
    .create = fabrica<TZuliDPAjustarDadosContaReceber>,
    .menus = {{.category = ZuliPkMenu::Utilitarios00,
               .caption = "Ajustar Recebimentos",
               .index = 210,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
}};
