#include "ZuliDMServicoContrato.h"
#include "ZuliColunas.h"
#include "ZuliPkMenus.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>

using namespace platform;

namespace {

constexpr int MunicipioCFPS = 88;  // Florianópolis in the suite's numbering of SC

ColumnDef flag(const char* nome, const char* dicionario, const char* rotulo) {
  return {.name = nome,
          .type = FieldType::FixedString,
          .size = 1,
          .label = rotulo,
          .dictionary = dicionario,
          .required = true,
          .pickList = "Sim=1;Não=0"};
}

// The cash accounts come with the receivables; until their lookup is there
// the column is a plain number.
std::optional<LinkDef> ligacaoCaixaConta() {
  if (!FindClassInfo(QStringLiteral("TZuliDCCaixaConta"))) return std::nullopt;
  return LinkDef{.lookupClass = "TZuliDCCaixaConta", .keyFields = "CODIGOCAIXACONTA", .showDescription = true};
}

const char* const Detalhes[] = {"TZuliDMServicoContratoExcecaoISS", "TZuliDMServicoContratoExcecaoIRRF",
                                "TZuliDMServicoContratoExcecaoINSS", "TZuliDMServicoContratoDoc",
                                "TZuliDMSERVICOCONTRATOCUSTO"};
const char* const Legendas[] = {"Exceções ISS", "Exceções IRRF", "Exceções INSS", "", ""};

const char* const ColunasPadrao[] = {"DIAVCTO",
                                     "DATABAIXACLIENTE",
                                     "OBSERVBAIXACLIENTE",
                                     "IRRF",
                                     "PIS",
                                     "COFINS",
                                     "CSLL",
                                     "INSS",
                                     "HONORARIOBALANCO",
                                     "CODIGOCAIXACONTA",
                                     "VENCIMENTOFIXOVAR",
                                     "VCTOSABDOMFER",
                                     "LOCALPRESTACAOSERVICO"};

}  // namespace

TZuliDMServicoContrato::TZuliDMServicoContrato(QObject* parent) : TnDMClientDataSet(parent) {
  // A tab whose class is not there yet is left out.
  for (size_t i = 0; i < std::size(Detalhes); ++i)
    if (FindClassInfo(QString::fromLatin1(Detalhes[i])))
      AddInfoDetalhe(QString::fromLatin1(Detalhes[i]), QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE"),
                     QString::fromUtf8(Legendas[i]));
}

TZuliDMServicoContrato::~TZuliDMServicoContrato() = default;

const RegisterDef& TZuliDMServicoContrato::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOCONTRATO",
      .chave = "CODIGOESCRIT;CODIGOCLIENTE",
      .campos =
          {
              zuli::coluna::Escritorio(FieldType::Integer, true),
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .dictionary = "CODIGOCLIENTE",
               .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCCliente", .keyFields = "CODIGOCLIENTE",
                               .showDescription = true},
               .maxLength = 9},
              flag("IRRF", "IRRF", "IRRF"),
              flag("PIS", "CLIENTE_PIS", "PIS"),
              flag("COFINS", "COFINS", "COFINS"),
              flag("CSLL", "CSLL", "CSLL"),
              flag("INSS", "INSS", "INSS"),
              flag("HONORARIOBALANCO", "HONORARIOBALANCO", "Honorário Balanço"),
              {.name = "CODIGOCAIXACONTA", .type = FieldType::SmallInt, .label = "Conta Caixa",
               .dictionary = "CODIGOCAIXACONTA", .required = true, .link = ligacaoCaixaConta()},
              {.name = "DIAVCTO", .type = FieldType::SmallInt, .label = "Número Dias Vencimento",
               .hint = "Número de dias, a partir da data base, para gerar o vencimento", .required = true,
               .defaultValue = 1, .maxLength = 2},
              {.name = "VENCIMENTOFIXOVAR", .type = FieldType::SmallInt, .label = "Vencimento",
               .dictionary = "VENCIMENTOFIXOVAR", .required = true,
               .pickList = "Dias após a data base=0;Dia fixo no mês da data base=1;Dia fixo no mês seguinte=2"},
              {.name = "VCTOSABDOMFER", .type = FieldType::SmallInt, .label = "Vencimento em Sábado/Domingo/Feriado",
               .dictionary = "VCTOSABDOMFER", .required = true,
               .pickList = "Mantém=0;Prorroga=1;Antecipa=2"},
              {.name = "CFPS", .type = FieldType::String, .size = 15, .label = "CFPS", .hint = "Código Municipal",
               .enabled = false,
               .link = LinkDef{.lookupClass = "THiroDCServicoMunicipal", .keyFields = "CFPS", .resultField = "CODIGO",
                               .filter = [](const Dataset&, QVariantList& binds) {
                                 binds << QStringLiteral("SC") << MunicipioCFPS;
                                 return QStringLiteral("T_T.SIGLAESTADO = ? and T_T.CODIGOMUNIC = ?");
                               }}},
              {.name = "LOCALPRESTACAOSERVICO", .type = FieldType::FixedString, .size = 1,
               .label = "Local Prestação Serviço",
               .hint = "Local onde a Prestação de Serviços efetivamente foi realizada", .defaultValue = "E",
               .pickList = "Escritório=E;Cliente=C", .control = ControlKind::Combo},
              {.name = "DATABAIXACLIENTE", .type = FieldType::Date, .label = "Data Baixa Cliente",
               .dictionary = "DICDATA"},
              {.name = "OBSERVBAIXACLIENTE", .type = FieldType::String, .size = 50, .label = "Observação Baixa"},
              {.name = "DETALHCONTRATO", .type = FieldType::Memo, .label = "Contrato",
               .hint = "Inserir detalhes sobre o contrato", .control = ControlKind::Memo},
              {.name = "OBSERVCONTRATO", .type = FieldType::String, .size = 50, .label = "Observação",
               .hint = "Inserir observações sobre o contrato"},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCLIENTE",
      .cadCons = "TZuliDCServicoContrato",
      .relatorios = {"ZuliRRContrato"},
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMServicoContrato::Definicao() const { return Tabela(); }

void TZuliDMServicoContrato::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  if (form) SetPodeConfigurarVisual(true);
  SetarObrigCampoCFPS();
  SetAutoInsert(false);
}

void TZuliDMServicoContrato::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  const QString nome = campo ? campo->name().toUpper() : QString();
  if (!campo || nome == QLatin1String("CODIGOESCRIT")) SetarObrigCampoCFPS();
  if (nome == QLatin1String("CODIGOCLIENTE") && GetFormInsercao() && !Importacao()) CopiarPadroesCliente();
}

void TZuliDMServicoContrato::ConfigurarAutoValor(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  if (campo) return;
  Field& local = nClientDataSet["LOCALPRESTACAOSERVICO"];
  if (local.asString().trimmed().isEmpty()) local.setValue(QStringLiteral("E"));
}

void TZuliDMServicoContrato::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Field& dia = nClientDataSet["DIAVCTO"];
  if (dia.isNull()) return;
  const qint64 d = dia.asInteger();
  const Field& regra = nClientDataSet["VENCIMENTOFIXOVAR"];
  const bool fixo = !regra.isNull() && (regra.asInteger() == 1 || regra.asInteger() == 2);
  if ((d > 31 && d != 98 && d != 99) || (d == 0 && fixo))
    throw EnField(dia.name(), Vdconsts::text("ZuliSServicoContratoDiaVcto"));
}

void TZuliDMServicoContrato::SetarObrigCampoCFPS() {
  const Field& escrit = nClientDataSet["CODIGOESCRIT"];
  const bool flag =
      !escrit.isNull() && PodeConfigurarVisual() && EscritEhFlorianopolisSC(static_cast<int>(escrit.asInteger()));
  EdEnabledField(nClientDataSet["CFPS"], flag);
  EdRequiredField(nClientDataSet["CFPS"], flag);
}

bool TZuliDMServicoContrato::EscritEhFlorianopolisSC(int escrit) const {
  return !nDMSQLDataSet()
              .PegarValorCampo(QStringLiteral("ESCRITORIO E JOIN ESTAB ES ON ES.CODIGOEMPRESA = E.CODIGOEMPRESA AND "
                                              "ES.CODIGOESTAB = E.CODIGOESTAB "),
                               QStringLiteral("1"),
                               QStringLiteral("E.CODIGOESCRIT = ? AND ES.SIGLAESTADO = 'SC' AND ES.CODIGOMUNIC = ?"),
                               {escrit, MunicipioCFPS})
              .isNull();
}

// A new contract starts with what the client register keeps for the client.
void TZuliDMServicoContrato::CopiarPadroesCliente() {
  const Field& cliente = nClientDataSet["CODIGOCLIENTE"];
  if (cliente.isNull()) return;
  if (!FPadroesCliente)
    FPadroesCliente = Nutildb::ExecutarSQL(
        QStringLiteral("select DiaVcto, DataBaixaCliente, ObservBaixaCliente, CodigoCliente, IRRF, PIS, COFINS, "
                       "CSLL, INSS, HonorarioBalanco, CodigoCaixaConta, VENCIMENTOFIXOVAR, VCTOSABDOMFER, "
                       "LOCALPRESTACAOSERVICO from Cliente  where CodigoCliente = ?"),
        {cliente.value()});
  else
    Nutildb::RefreshSQL(*FPadroesCliente, {cliente.value()});
  if (FPadroesCliente->isEmpty()) return;
  for (const char* coluna : ColunasPadrao) {
    const Field* origem = FPadroesCliente->findField(QString::fromLatin1(coluna));
    if (origem) nClientDataSet[coluna].setValue(origem->value());
  }
}

QString TZuliDMServicoContrato::DarBaixaServicosFixos(int escrit, int cliente, const QDate& dataBaixa) {
  if (!dataBaixa.isValid()) return {};
  TnDMConexao& con = nDMConexao();
  std::unique_ptr<Dataset> abertos = con.ExecuteQueryView(
      QStringLiteral("select F.CODIGOSERVICOESCRIT, F.COMPETINICIALVALID, S.DESCRSERVICOESCRIT from SERVICOFIXO F "
                     "left join SERVICOESCRIT S on S.CODIGOSERVICOESCRIT = F.CODIGOSERVICOESCRIT "
                     "where F.CODIGOESCRIT = ? and F.CODIGOCLIENTE = ? and "
                     "(F.COMPETFINALVALID is null or F.COMPETFINALVALID > ?) "
                     "order by F.CODIGOSERVICOESCRIT, F.COMPETINICIALVALID"),
      {escrit, cliente, dataBaixa});
  QStringList naoBaixados;
  for (abertos->first(); !abertos->eof(); abertos->next()) {
    const QDate inicio = (*abertos)["COMPETINICIALVALID"].asDate();
    const qint64 servico = (*abertos)["CODIGOSERVICOESCRIT"].asInteger();
    if (inicio > dataBaixa) {
      naoBaixados << QStringLiteral("%1 - %2 (início em %3)")
                         .arg(servico)
                         .arg((*abertos)["DESCRSERVICOESCRIT"].asString().trimmed(),
                              inicio.toString(QStringLiteral("dd/MM/yyyy")));
      continue;
    }
    con.ExecuteDirect(QStringLiteral("update SERVICOFIXO set COMPETFINALVALID = ?, CODIGOUSUARIO = ?, "
                                     "DATAHORALCTO = ? where CODIGOESCRIT = ? and CODIGOCLIENTE = ? and "
                                     "CODIGOSERVICOESCRIT = ? and COMPETINICIALVALID = ?"),
                      {dataBaixa, con.codigoUsuario(), Clock::current().now(), escrit, cliente, servico, inicio});
  }
  return naoBaixados.join(QStringLiteral("\r\n"));
}

// Each save reports only what its own apply could not close.
void TZuliDMServicoContrato::nClientDataSetBeforePost() {
  FNaoBaixados.clear();
  TnDMClientDataSet::nClientDataSetBeforePost();
}

void TZuliDMServicoContrato::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(delta);
  if (delta.kind() == UpdateKind::Delete) return;
  const int escrit = delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")).toInt();
  const int cliente = delta.PegarValorDelta(QStringLiteral("CODIGOCLIENTE")).toInt();
  const QString texto =
      DarBaixaServicosFixos(escrit, cliente, delta.PegarValorDelta(QStringLiteral("DATABAIXACLIENTE")).toDate());
  if (!texto.isEmpty()) FNaoBaixados += (FNaoBaixados.isEmpty() ? QString() : QStringLiteral("\r\n")) + texto;
  // The client register shows the place of service too; written with the
  // contract, so that a refused save leaves both as they were.
  if (delta.changed(QStringLiteral("LOCALPRESTACAOSERVICO")) &&
      TabelaExiste(nDataSetProvider.conexao(), QStringLiteral("PESSOAFINCLIENTE")))
    nDataSetProvider.conexao().ExecuteDirect(
        QStringLiteral("UPDATE PESSOAFINCLIENTE SET PESSOAFINCLIENTE.LOCALPRESTACAOSERVICO = ? "
                       "WHERE PESSOAFINCLIENTE.CODIGOPESSOAFIN = ?"),
        {delta.PegarValorDelta(QStringLiteral("LOCALPRESTACAOSERVICO")), cliente});
}

void TZuliDMServicoContrato::nClientDataSetAfterApplyUpdates() {
  TnDMClientDataSet::nClientDataSetAfterApplyUpdates();
  FUltimoNaoBaixados = FNaoBaixados;
  FNaoBaixados.clear();
  if (!PodeConfigurarVisual() || FUltimoNaoBaixados.trimmed().isEmpty()) return;
  Ndialogs::nMessageDlg(QStringLiteral("Não foi possível dar baixa no(s) seguinte(s) Serviço(s) Fixo(s):\r\n"
                                       "(data da baixa do cliente é menor que a data de início do contrato)\r\n\r\n") +
                            FUltimoNaoBaixados,
                        DlgKind::Error, {QStringLiteral("Ok")});
}

static const ClassRegistrar registro({
    .name = "TZuliDMServicoContrato",
    .kind = "DM",
    .create = fabrica<TZuliDMServicoContrato>,
    .menus = {{.category = ZuliPkMenu::Cadastros01_Clientes20,
               .caption = "Contratos Clientes",
               .index = 30,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
});
