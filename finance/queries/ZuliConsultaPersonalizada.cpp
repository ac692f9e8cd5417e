#include "ZuliConsultaPersonalizada.h"

#include <platform/modules.h>
#include <platform/text.h>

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

void TZuliDPConsultaPersonalizada::CreateContructor() {
  TnDPConsultaPersonalizada::CreateContructor();
  FConstrutor = std::make_unique<TZuliConstrutorConsultaPersonalizada>(FConsulta, &npqPowerParam);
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

// The runner is not registered by name: the actions of type 13 run it.
static const ActionPowerInfoRegistrar runner(TipoActionConsultaFinanceiro,
                                             [] { return std::make_unique<TZuliDPConsultaPersonalizada>(); });
