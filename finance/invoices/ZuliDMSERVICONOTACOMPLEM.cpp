/*
 * Keeps the complement of a service invoice: its columns, the rules that enable or disable fields
 * as others change, and the lookup over the same table. Control comes in through ConfigurarCampo,
 * called with the field to configure, or with null by DepoisConfigurar to set up the whole form.
 * Three yes/no fields each govern a group of detail fields, while the office decides the copied
 * tax defaults and whether the CNAE code can be edited. The layout version is worked out on
 * request from the office's NFS-e system and the invoice's emission date.
 */
#include "ZuliDMSERVICONOTACOMPLEM.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/modules.h>
#include <platform/nfse_sistema.h>
#include <platform/registry.h>

#include <QDate>

using namespace platform;

namespace {

// First emission date that gets layout 2: an invoice of 22 February 2015 answers 1, one of the
// 23rd answers 2.
const QDate InicioLayout2(2015, 2, 23);

// Builds a one-character yes/no column. A required one starts as "0", so a new row already has an
// answer; an optional one has no default and can stay null, which keeps "not answered" apart from
// "no".
ColumnDef SimNao(const char* nome, const char* rotulo, bool obrigatorio = false) {
  return {.name = QLatin1String(nome),
          .type = FieldType::FixedString,
          .size = 1,
          .label = QString::fromUtf8(rotulo),
          .dictionary = "DICSIMNAO",
          .required = obrigatorio,
          .defaultValue = obrigatorio ? QVariant(QStringLiteral("0")) : QVariant()};
}

}  // namespace

// The key is office, series and number, the same three columns that find the invoice in
// SERVICONOTA. The definition is one shared static, and the lookup below is derived from it, so a
// column changed here changes there too.
const RegisterDef& TZuliDMSERVICONOTACOMPLEM::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICONOTACOMPLEM",
      .chave = "CODIGOESCRIT;SERIENS;NUMERONS",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true},
              {.name = "SERIENS", .type = FieldType::String, .size = 4, .label = "Série", .required = true,
               .editMask = ">aaaa"},
              {.name = "NUMERONS", .type = FieldType::Integer, .label = "Número", .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCServicoNota", .keyFields = "CODIGOESCRIT;SERIENS;NUMERONS",
                               .resultField = "NUMERONS"}},
              {.name = "SIGLAESTADOLOCALPREST", .type = FieldType::FixedString, .size = 2, .label = "UF",
               .dictionary = "SIGLAESTADO", .groupCaption = "Informações Sobre o Local de Prestação do Serviço"},
              {.name = "CODIGOMUNICLOCALPREST", .type = FieldType::SmallInt, .label = "Município",
               .link = LinkDef{.lookupClass = "THiroDCMunicipio", .keyFields = "SIGLAESTADOLOCALPREST;CODIGOMUNICLOCALPREST",
                               .resultField = "CODIGOMUNIC", .showDescription = true},
               .groupCaption = "Informações Sobre o Local de Prestação do Serviço"},
              {.name = "SIGLAESTADOLOCALTRIB", .type = FieldType::FixedString, .size = 2, .label = "UF",
               .dictionary = "SIGLAESTADO", .groupCaption = "Local de Tributação"},
              {.name = "CODIGOMUNICLOCALTRIB", .type = FieldType::SmallInt, .label = "Município",
               .link = LinkDef{.lookupClass = "THiroDCMunicipio", .keyFields = "SIGLAESTADOLOCALTRIB;CODIGOMUNICLOCALTRIB",
                               .resultField = "CODIGOMUNIC", .showDescription = true},
               .groupCaption = "Local de Tributação"},
              {.name = "SITUACAOTRIBUTARIAIPM", .type = FieldType::String, .size = 2, .label = "Situação Tributária",
               .groupCaption = "Informações sobre RPS"},
              {.name = "NATUREZAOPERACAO", .type = FieldType::SmallInt, .label = "Natureza Operação",
               .groupCaption = "Informações sobre RPS"},
              {.name = "REGIMEESPECIALTRIBUTACAO", .type = FieldType::SmallInt, .label = "Regime Especial Tributação",
               .groupCaption = "Informações sobre RPS"},
              SimNao("OPTANTESIMPLESNACIONAL", "Optante Simples Nacional"),
              SimNao("INCENTIVADORCULTURAL", "Incentivador Cultural"),
              SimNao("RPSSUBSTITUIDO", "RPS Substituído", true),
              {.name = "NUMERORPSSUBSTITUIDO", .type = FieldType::LargeInt, .label = "Número RPS Substituído",
               .rangeMin = 0, .rangeMax = qint64(999999999999999)},
              {.name = "SERIERPSSUBSTITUIDO", .type = FieldType::String, .size = 255, .label = "Série RPS Substituído"},
              {.name = "TIPORPSSUBSTITUIDO", .type = FieldType::SmallInt, .label = "Tipo RPS Substituído"},
              {.name = "CODIGOCNAESERVICO", .type = FieldType::Integer, .label = "Código CNAE",
               .groupCaption = "Informações Sobre o Serviço"},
              {.name = "DATAPRESTACAOSERVICO", .type = FieldType::Date, .label = "Data Prestação",
               .groupCaption = "Informações Sobre o Serviço"},
              {.name = "CODIGOTRIBMUNICSERVICO", .type = FieldType::String, .size = 20,
               .label = "Código Tributação Município", .groupCaption = "Informações Sobre o Serviço"},
              {.name = "NUMEROPROCESSO", .type = FieldType::String, .size = 30, .label = "Número Processo",
               .groupCaption = "Informações Sobre o Serviço"},
              SimNao("INTERMSERVICO", "Intermediário Serviço", true),
              {.name = "TIPOINSCRINTERMEDIARIO", .type = FieldType::SmallInt, .label = "Tipo Inscrição Federal",
               .required = true, .defaultValue = 0, .pickList = "CNPJ=0;CPF=1;CEI=2"},
              {.name = "DOCUMENTOINTERMSERVICO", .type = FieldType::String, .size = 18,
               .label = "Inscrição Federal Intermediário"},
              {.name = "RAZAOSOCIALINTERMSERVICO", .type = FieldType::String, .size = 120,
               .label = "Razão Social Intermediário"},
              {.name = "INSCRICAOMUNICINTERMSERVICO", .type = FieldType::String, .size = 20,
               .label = "Inscrição Municipal Intermediário"},
              [] {
                // SimNao takes no group caption, so the column is built first and the caption
                // added to the copy before it enters the list.
                ColumnDef c = SimNao("CONSTRUCAOCIVIL", "Construção Civil", true);
                c.groupCaption = QString::fromUtf8("Informações Sobre Serviço de Construção Civil");
                return c;
              }(),
              {.name = "CODIGOOBRACONTRUCAOCIVIL", .type = FieldType::String, .size = 20, .label = "Código Obra",
               .groupCaption = "Informações Sobre Serviço de Construção Civil"},
              {.name = "ARTCONTRUCAOCIVIL", .type = FieldType::String, .size = 20, .label = "Código ART",
               .groupCaption = "Informações Sobre Serviço de Construção Civil"},
              {.name = "NFSESTATUS", .type = FieldType::FixedString, .size = 1, .label = "Status NFSe",
               .pickList = "Normal=1;Cancelada=2;Cancelamento Solicitado=3", .groupCaption = "Informações NFSe"},
              {.name = "NFSECODIGOVERIF", .type = FieldType::String, .size = 50, .label = "Código Verificação NFSe",
               .groupCaption = "Informações NFSe"},
              {.name = "NFSEDATAEMISSAO", .type = FieldType::DateTime, .label = "Data Emissão NFSe",
               .groupCaption = "Informações NFSe"},
              {.name = "NFSENUMERO", .type = FieldType::String, .size = 15, .label = "Número NFSe",
               .groupCaption = "Informações NFSe"},
              {.name = "NFSECANCELAMENTODATA", .type = FieldType::DateTime, .label = "Data Cancelamento NFSe",
               .groupCaption = "Informações NFSe"},
              {.name = "NFSECODIGOVERIFCANCEL", .type = FieldType::String, .size = 255,
               .label = "Código Verificação NFSe Cancelamento", .maxLength = 255, .groupCaption = "Informações NFSe"},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.SERIENS, T_T.NUMERONS",
      .cadCons = "TZuliDCSERVICONOTACOMPLEM",
  };
  // clang-format on
  return def;
}

// Enables the listed fields when the governing field holds "1" after trimming, and disables them
// for any other content, such as "0" or blank. Only the enabled state is changed; what the fields
// hold is not cleared here.
void TZuliDMSERVICONOTACOMPLEM::HabilitarPor(const char* chave, std::initializer_list<const char*> campos) {
  const bool sim = nClientDataSet[chave].asString().trimmed() == QLatin1String("1");
  for (const char* c : campos) EdEnabledField(nClientDataSet[c], sim);
}

void TZuliDMSERVICONOTACOMPLEM::ConfigurarRPSSubstituido() {
  // An empty dataset in browse has no record to read the flag from. A first row being inserted is
  // not in browse state, so it passes this test and gets its fields configured.
  if (nClientDataSet.isEmpty() && nClientDataSet.state() == DataSetState::Browse) return;
  HabilitarPor("RPSSUBSTITUIDO", {"NUMERORPSSUBSTITUIDO", "TIPORPSSUBSTITUIDO", "SERIERPSSUBSTITUIDO"});
}

// Fills the four tax fields from the office's configuration row, overwriting what they held
// wherever the configuration has a value.
void TZuliDMSERVICONOTACOMPLEM::CopiarDaConfiguracao() {
  const auto estado = nClientDataSet.state();
  const Field& escrit = nClientDataSet["CODIGOESCRIT"];
  // Values can be set only while the record is being inserted or edited, and without an office
  // there is no configuration to look up.
  if ((estado != DataSetState::Insert && estado != DataSetState::Edit) || escrit.isNull()) return;
  // The columns come back as a list in the order asked for, which has to match the order of the
  // names in campos below.
  const QVariant lido = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("CFGESCRITORIO"),
      QStringLiteral("NATUREZAOPERACAO, REGIMEESPECIALTRIBUTACAO, OPTANTESIMPLESNACIONAL, INCENTIVADORCULTURAL"),
      QStringLiteral("CODIGOESCRIT = ?"), {escrit.asInteger()});
  if (lido.isNull()) return;
  const QVariantList v = lido.toList();
  const char* const campos[] = {"NATUREZAOPERACAO", "REGIMEESPECIALTRIBUTACAO", "OPTANTESIMPLESNACIONAL",
                                "INCENTIVADORCULTURAL"};
  for (int i = 0; i < 4; ++i) {
    // A null in the configuration leaves the field alone. With 1, null, "1" and "0" read, the
    // nature of operation becomes 1, the special regime keeps its value, and the two flags become
    // "1" and "0".
    if (v.value(i).isNull()) continue;
    // The first two columns are numeric and the last two are one-character flags, so the index
    // decides the conversion.
    if (i < 2)
      nClientDataSet[campos[i]].setValue(v.value(i).toInt());
    else
      nClientDataSet[campos[i]].setValue(v.value(i).toString().trimmed());
  }
}

// Answers 0 when no version applies: dataset closed, no office, or a system whose layout does not
// depend on the emission date. Otherwise it answers 1 or 2.
int TZuliDMSERVICONOTACOMPLEM::PegarVersaoLayoutNFSe() const {
  const Field& escrit = nClientDataSet["CODIGOESCRIT"];
  if (!nClientDataSet.active() || escrit.isNull()) return 0;
  if (!CapacidadesNFSe(PegarSistemaNFSeEscritorio(escrit.asInteger())).temLayoutPorDataEmissao()) return 0;
  // The emission date is not a column of this table, so it is read from the invoice with the same
  // key.
  const QVariant emissao = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("SERVICONOTA"), QStringLiteral("DATAEMISSAONS"),
      QStringLiteral("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
      {escrit.asInteger(), nClientDataSet["SERIENS"].asString(), nClientDataSet["NUMERONS"].asInteger()});
  // Without a valid date, for instance when none was read for the invoice, the answer is 1.
  return emissao.toDate().isValid() && emissao.toDate() >= InicioLayout2 ? 2 : 1;
}

// A null field means "configure everything", so the blocks below run for their own field or for
// null. The base class goes first, and a closed dataset stops the rest because there are no values
// to read.
void TZuliDMSERVICONOTACOMPLEM::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  const QString nome = campo ? campo->name().toUpper() : QString();
  // Deliberately not run for null: the copy belongs to a change of office. Opening a saved record
  // for editing would otherwise replace its tax fields with the office's current configuration.
  if (nome == QLatin1String("CODIGOESCRIT")) CopiarDaConfiguracao();
  if (!campo || nome == QLatin1String("RPSSUBSTITUIDO")) ConfigurarRPSSubstituido();
  if (!campo || nome == QLatin1String("CONSTRUCAOCIVIL"))
    HabilitarPor("CONSTRUCAOCIVIL", {"CODIGOOBRACONTRUCAOCIVIL", "ARTCONTRUCAOCIVIL"});
  if (!campo || nome == QLatin1String("INTERMSERVICO"))
    HabilitarPor("INTERMSERVICO", {"TIPOINSCRINTERMEDIARIO", "DOCUMENTOINTERMSERVICO", "RAZAOSOCIALINTERMSERVICO",
                                   "INSCRICAOMUNICINTERMSERVICO"});
  // The office is a trigger here too, because its NFS-e system decides whether the CNAE code can
  // be edited.
  if (!campo || nome == QLatin1String("CODIGOCNAESERVICO") || nome == QLatin1String("CODIGOESCRIT")) {
    const Field& escrit = nClientDataSet["CODIGOESCRIT"];
    EdEnabledField(
        nClientDataSet["CODIGOCNAESERVICO"],
        escrit.isNull() || !CapacidadesNFSe(PegarSistemaNFSeEscritorio(escrit.asInteger())).usaCodigoAtivFederal());
  }
}

// Sets the starting state of the dependent fields once the base class has configured the form,
// before any field has changed.
void TZuliDMSERVICONOTACOMPLEM::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  ConfigurarCampo(nullptr);
}

TZuliDCSERVICONOTACOMPLEM::TZuliDCSERVICONOTACOMPLEM(QObject* parent) : TnDMLookup(parent) {}

// Derives the lookup from the register's definition and names that register as its counterpart;
// the register names this class in turn through cadCons, so renaming either class means changing
// both texts.
const RegisterDef& TZuliDCSERVICONOTACOMPLEM::Definicao() const {
  // clang-format off
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMSERVICONOTACOMPLEM::Tabela(), "TZuliDMSERVICONOTACOMPLEM");
  // clang-format on
  return def;
}

// The registrar is a static object, so the class becomes known by name during static
// initialisation, before any call into this code.
static const ClassRegistrar registro({
    .name = "TZuliDMSERVICONOTACOMPLEM",
    .kind = "DM",
    .create = fabrica<TZuliDMSERVICONOTACOMPLEM>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02,
               .caption = "Complemento Nota Fiscal - RPS",
               .index = 14,
               .modules = {Modulo::Zuli}}},
});

// Offered to two modules, while the register itself is listed for one, and declared with criarMenu
// off.
static const ClassRegistrar registroConsulta({
    .name = "TZuliDCSERVICONOTACOMPLEM",
    .kind = "DC",
    .create = fabrica<TZuliDCSERVICONOTACOMPLEM>,
    .menus = {{.category = ZuliPkMenu::Cadastros01,
               .caption = "Complemento Nota Fiscal - RPS",
               .index = 30,
               .criarMenu = false,
               .modules = {Modulo::Hiro, Modulo::Zuli}}},
});
