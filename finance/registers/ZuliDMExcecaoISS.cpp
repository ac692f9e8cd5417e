#include "ZuliDMExcecaoISS.h"

#include <platform/modules.h>
#include <platform/nfse_sistema.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;

const RegisterDef& TZuliDMExcecaoISS::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "EXCECAOISS",
      .chave = "CODIGOEXCECAOISS",
      .campos =
          {
              {.name = "CODIGOEXCECAOISS", .type = FieldType::SmallInt, .label = "Código", .dictionary = "CODIGOEXCECAOISS",
               .required = true, .autoIncrement = true},
              {.name = "DESCREXCECAOISS", .type = FieldType::String, .size = 50, .label = "Descrição Exceção ISS",
               .required = true},
              {.name = "SIGLAESTADO", .type = FieldType::FixedString, .size = 2, .label = "UF", .dictionary = "SIGLAESTADO",
               .required = true, .link = LinkDef{.lookupClass = "THiroDMEstado", .keyFields = "SIGLAESTADO"}},
              {.name = "CODIGOMUNIC", .type = FieldType::Integer, .label = "Município", .dictionary = "CODIGOMUNIC",
               .required = true,
               .link = LinkDef{.lookupClass = "THiroDCMunicipio", .keyFields = "SIGLAESTADO;CODIGOMUNIC",
                               .resultField = "CODIGOMUNIC", .showDescription = true}},
              {.name = "CODIGOIMPOSTO", .type = FieldType::Integer, .label = "Imposto", .dictionary = "CODIGOIMPOSTO",
               .required = true, .maxLength = 9},
              {.name = "VARIACAOIMPOSTO", .type = FieldType::SmallInt, .label = "Variação",
               .dictionary = "VARIACAOIMPOSTO", .required = true,
               .link = LinkDef{.lookupClass = "THiroDCImposto", .keyFields = "CODIGOIMPOSTO;VARIACAOIMPOSTO",
                               .showDescription = true}},
              {.name = "ALIQISS", .type = FieldType::Decimal, .precision = 18, .scale = 4, .label = "Alíquota ISS (%)",
               .dictionary = "DICALIQUOTA", .required = true, .displayFormat = "##0.0000"},
              {.name = "NORMALRETIDO", .type = FieldType::String, .size = 3, .label = "ISS Normal ou Retido",
               .hint = "Normal=1, Retido=2; ambos: 1;2", .required = true},
              {.name = "CFGVALORMINIMOISSRETIDO", .type = FieldType::SmallInt, .label = "Tratamento Valor mínimo ISS Retido",
               .required = true, .pickList = "Gerar Valor Zero=0;Usar Alíquota Padrão=1"},
              {.name = "VALORMINIMOISSRETIDO", .type = FieldType::Decimal, .precision = 18, .scale = 2,
               .label = "Valor Mínimo ISS Retido", .required = true, .displayFormat = "#,##0.00"},
              {.name = "CODIGOMUNICIPAL", .type = FieldType::String, .size = 15, .label = "Código Municipal",
               .link = LinkDef{.lookupClass = "HiroDCServicoMunicipal", .keyFields = "CODIGOMUNICIPAL",
                               .resultField = "CODIGO"}},
              {.name = "CODIGOATIVFEDERAL", .type = FieldType::String, .size = 9, .label = "Código CNAE",
               .dictionary = "CODIGOATIVFEDERAL"},
          },
      .ordem = "T_T.CODIGOEXCECAOISS",
      .cadCons = "TZuliDCExcecaoISS",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMExcecaoISS::Definicao() const { return Tabela(); }

namespace {
constexpr int SistemaNFSeCNAE = 82;  // the only NFS-e system that takes the federal activity code
}  // namespace

// The CNAE goes to the NFS-e only for the system that takes it.
void TZuliDMExcecaoISS::ConfigurarCampo(Field* campo) {
  TZuliDMExcecaoImposto::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  if (campo && campo->name().compare(QLatin1String("CODIGOATIVFEDERAL"), Qt::CaseInsensitive) != 0) return;
  const QVariant escrit = TnSelecao::GetParams().value(QStringLiteral("CodigoEscrit"));
  const bool habilitar =
      !escrit.isNull() && escrit.toInt() != 0 && PegarSistemaNFSeEscritorio(escrit.toInt()) == SistemaNFSeCNAE;
  EdEnabledField(nClientDataSet["CODIGOATIVFEDERAL"], habilitar);
}

// The check list of ISS kinds keeps "1", "2" or "1;2".
void TZuliDMExcecaoISS::ValidarDado() {
  TZuliDMExcecaoImposto::ValidarDado();
  const QStringList tipos = nClientDataSet["NORMALRETIDO"].asString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (const QString& t : tipos)
    if (t.trimmed() != QLatin1String("1") && t.trimmed() != QLatin1String("2"))
      throw EnField(QStringLiteral("NORMALRETIDO"), QStringLiteral("Informe 1 (Normal), 2 (Retido) ou 1;2 (ambos)."));
}

static const ClassRegistrar registro({
    .name = "TZuliDMExcecaoISS",
    .kind = "DM",
    .create = fabrica<TZuliDMExcecaoISS>,
    .menus = {{.category = Menu::Configuracoes10,
               .caption = "Exceções ISS",
               .index = 15,
               .imageIndex = 0,
               .separador = true,
               .modules = {Modulo::Zuli}}},
});
