#include "ZuliConsultaPersonalizada.h"

#include "ZuliConsultaSalva.h"

#include <platform/arquivo_seguro.h>
#include <platform/csvio.h>
#include <platform/error.h>
#include <platform/menu.h>
#include <platform/modules.h>
#include <platform/reports.h>
#include <platform/text.h>

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QTextStream>

using namespace platform;

void TZuliConstrutorConsultaPersonalizada::OnIncluirJoinLigacao(TJoinList& joins, const QString& tipo) {
  TnConstrutorConsultaPersonalizada::OnIncluirJoinLigacao(joins, tipo);
  struct Ligacao {
    const char *primeiro, *segundo, *tipoSegundo, *camposPrimeiro, *camposSegundo;
  };
  // A null second type is the type asked for.
  static const Ligacao ligacoes[] = {
      {"TZuliDMContaReceber", "TDabuDMEMPRESA", "Cadastro", "CODIGOESCRIT", "CODIGOESCRIT"},
      {"TZuliDMServicoNotaItem", "TZuliDMServicoEscrit", nullptr, "CODIGOSERVICOESCRIT", "CODIGOSERVICOESCRIT"},
      {"TZuliDMContaReceber", "TDabuDMPessoa", "Cadastro", "CODIGOCLIENTE", "CODIGOPESSOAFIN"},
  };
  for (const Ligacao& l : ligacoes) {
    const TnDMConsulta* primeiro = Consulta().FindDM(QString::fromLatin1(l.primeiro), tipo);
    if (!primeiro) continue;
    const QString tipoSegundo = l.tipoSegundo ? QString::fromLatin1(l.tipoSegundo) : tipo;
    joins.push_back({primeiro, Consulta().FindDM(QString::fromLatin1(l.segundo), tipoSegundo),
                     Nutil::StrToStrArray(QString::fromLatin1(l.camposPrimeiro), QStringLiteral(";")),
                     Nutil::StrToStrArray(QString::fromLatin1(l.camposSegundo), QStringLiteral(";")), 99});
  }
}

void TZuliDPConfiguradorConsultaPersonalizada::AntesConfigurar(QObject* form) {
  TnDPConfiguradorConsultaPersonalizada::AntesConfigurar(form);
  SetConstrutor([](TnConsultaPersonalizada& consulta, TnpqPowerParam* params) {
    return std::make_unique<TZuliConstrutorConsultaPersonalizada>(consulta, params);
  });
}

void TZuliDPConfiguradorConsultaPersonalizada::DepoisConfigurar(QObject* form) {
  TnDPConfiguradorConsultaPersonalizada::DepoisConfigurar(form);
  SetTipoAction(TipoActionConsultaFinanceiro);
  const QString pagar = QStringLiteral("Contas a Pagar"), receber = QStringLiteral("Contas a Receber");
  AddTabela(QStringLiteral("TnKuxDMKUXContaPagarCab"), pagar, QStringLiteral("Conta Pagar"), {}, {}, {});
  AddTabela(QStringLiteral("TZuliDMContaReceber"), receber, QStringLiteral("Conta Receber"), {}, {}, {},
            {QStringLiteral("CODIGOPROTOCOLO"), QStringLiteral("SEQITEMPRO")});
  for (const char* c : {"TZuliDMServicoNota", "TZuliDMServicoNotaItem", "TZuliDMServicoVariavel", "TZuliDMServicoFixo",
                        "TZuliDMServicoContrato", "TZuliDMServicoEscrit"})
    AddTabela(QString::fromLatin1(c), receber, QStringLiteral("Conta Receber"), {}, {}, {});
  AddTabela(QStringLiteral("TDabuDMEMPRESA"), QStringLiteral("Cadastros"), QStringLiteral("Cadastro"), {},
            QStringLiteral("Escritório"), QStringLiteral("ESCRITORIO"));
  AddTabela(QStringLiteral("TDabuDMPessoa"), QStringLiteral("Cadastros"), QStringLiteral("Cadastro"), {},
            QStringLiteral("Pessoa"), QStringLiteral("PESSOAFINANCEIRO"));
}

void TZuliDPConfiguradorConsultaPersonalizada::SalvarConsulta(int codigo, const QString& descricao,
                                                              TnConsultaPersonalizada& consulta) {
  QVariantList binds;
  CriarConstrutor(consulta)->MontarSQL(binds);
  zuli::consultas::SalvarConsulta(codigo, descricao, consulta);
}

QString TZuliDPConfiguradorConsultaPersonalizada::DescricaoConsultaSalva(int codigo) {
  return zuli::consultas::DescricaoConsulta(codigo);
}

namespace {
const QString kCodigo = QStringLiteral("pCodigoConsulta");
}

void TZuliDPConsultaPersonalizada::ConfigurarParametros(TnpqPowerParam& params) {
  TnDPConsultaPersonalizada::ConfigurarParametros(params);
  params.AddParam(
      {.alias = kCodigo, .caption = "Consulta", .kind = TnTipoParam::ntpInteiro, .position = 1, .rangeMin = 0});
}

void TZuliDPConsultaPersonalizada::CreateContructor() {
  TnDPConsultaPersonalizada::CreateContructor();
  FConstrutor = std::make_unique<TZuliConstrutorConsultaPersonalizada>(FConsulta, &npqPowerParam);
}

void TZuliDPConsultaPersonalizada::Executar() {
  FCodigo = static_cast<int>(Param(kCodigo).GetAsInteger());
  if (FCodigo == 0) {
    if (FConsulta.DMs().empty()) throw EnParam(kCodigo, QStringLiteral("Informe o código da consulta personalizada."));
    TnDPConsultaPersonalizada::Executar();
    return;
  }
  zuli::consultas::CarregarConsulta(FCodigo, FConsulta);
  try {
    TnDPConsultaPersonalizada::Executar();
  } catch (const Error& e) {
    // A register renamed or a column dropped since the query was saved.
    throw Error(QStringLiteral("Consulta personalizada %1 (%2): %3")
                    .arg(FCodigo)
                    .arg(zuli::consultas::DescricaoConsulta(FCodigo), e.mensagem()));
  }
}

QString TZuliDPConsultaPersonalizada::ImprimirResultado() {
  if (FCodigo == 0) return TnDPConsultaPersonalizada::ImprimirResultado();
  const QString caminho =
      QDir(PdfReports::PastaRelatoriosPadrao())
          .filePath(QStringLiteral("ConsultaPersonalizada%1-%2.csv")
                        .arg(FCodigo)
                        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
  try {
    ArquivoSeguro arquivo(caminho);
    QTextStream out(&arquivo);
    EscreverCsv(nClientDataSet, out);
    out.flush();
    arquivo.Concluir();
  } catch (const Error& e) {
    throw ERelatorioNaoGravado(e.mensagem());
  }
  return caminho;
}

static const ClassRegistrar registro{{
    .name = "TZuliDPConfiguradorConsultaPersonalizada",
    .kind = "DP",
    .create = fabrica<TZuliDPConfiguradorConsultaPersonalizada>,
    .menus = {{.category = "Consultas\\001 Consultas Personalizadas",
               .caption = "Gerador de Consultas",
               .index = 0,
               .separador = true,
               .modules = {Modulo::Zuli}}},
}};

// The actions of type 13 run the runner; it is known by name only to open a
// saved query headless, with no menu item and the configurator's right.
static const ActionPowerInfoRegistrar runner(TipoActionConsultaFinanceiro,
                                             [] { return std::make_unique<TZuliDPConsultaPersonalizada>(); });
static const ClassRegistrar registroRunner{ClasseOculta(QStringLiteral("TZuliDPConsultaPersonalizada"),
                                                        QStringLiteral("DP"), fabrica<TZuliDPConsultaPersonalizada>,
                                                        {.category = "Consultas\\001 Consultas Personalizadas",
                                                         .caption = "Consulta Personalizada",
                                                         .modules = {Modulo::Zuli}},
                                                        QStringLiteral("TZuliDPConfiguradorConsultaPersonalizada"))};

// --list shows each saved query as the command that runs it.
static const ListagemRegistrar listagem([] {
  std::vector<ClassListing> out;
  for (const zuli::consultas::ConsultaSalva& c : zuli::consultas::ListarConsultas())
    out.push_back({QStringLiteral("TZuliDPConsultaPersonalizada pCodigoConsulta=%1").arg(c.codigo),
                   QStringLiteral("DP"), QStringLiteral("ZuliPkDevExpress"),
                   QStringLiteral("Consultas > Consultas Personalizadas > ") + c.descricao});
  return out;
});
