#include "ZuliDMCaixaConta.h"

#include "ZuliRelatoriosCadastro.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/text.h>

using namespace platform;

namespace {

const char* const ColunasTipoGrupo[] = {"TIPOGRUPO1", "TIPOGRUPO2", "TIPOGRUPO3", "TIPOGRUPO4", "TIPOGRUPO5",
                                        "TIPOGRUPO6", "TIPOGRUPO7", "TIPOGRUPO8", "TIPOGRUPO9"};

ColumnDef Taxa(const char* nome, const char* rotulo, const char* dica) {
  return {.name = QLatin1String(nome),
          .type = FieldType::Decimal,
          .precision = 18,
          .scale = 2,
          .label = QString::fromUtf8(rotulo),
          .hint = QString::fromUtf8(dica),
          .required = true,
          .defaultValue = 0,
          .displayFormat = "##0.00"};
}

bool BancoUsaPostoBeneficiario(int banco) {
  if (banco <= 0) return false;
  const QVariant v = nDMSQLDataSet().PegarValorCampo(QStringLiteral("BANCO"), QStringLiteral("POSTOBENEFICIARIO"),
                                                     QStringLiteral("CODIGOBANCO = ?"), {banco});
  return !v.isNull() && v.toString().trimmed() == QLatin1String("1");
}

}  // namespace

const RegisterDef& TZuliDMCaixaConta::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CAIXACONTA",
      .chave = "CODIGOCAIXACONTA",
      .campos =
          {
              {.name = "CODIGOCAIXACONTA", .type = FieldType::SmallInt, .label = "Conta Caixa",
               .hint = "Código da conta caixa", .required = true, .rangeMin = 1, .rangeMax = 9999,
               .rangeMessage = "Código da conta inválido!", .autoIncrement = true},
              {.name = "DESCRCAIXACONTA", .type = FieldType::String, .size = 50, .label = "Descrição",
               .hint = "Descrição da conta caixa", .required = true},
              {.name = "CODIGOCAIXAPLANO", .type = FieldType::Integer, .label = "Plano de Contas", .required = true,
               .link = LinkDef{.lookupClass = "TnKuxDCKUXCONTA", .keyFields = "CODIGOCAIXAPLANO",
                               .resultField = "CODIGOCONTA", .showDescription = true}},
              {.name = "CODIGOBANCO", .type = FieldType::SmallInt, .label = "Banco", .hint = "Código do banco",
               .link = LinkDef{.lookupClass = "THiroDCBanco", .keyFields = "CODIGOBANCO", .resultField = "CODIGOBANCO",
                               .showDescription = true}},
              {.name = "NUMEROAGENCIA", .type = FieldType::Integer, .label = "Agência",
               .hint = "Número da agência bancária"},
              {.name = "POSTOBENEFICIARIO", .type = FieldType::String, .size = 2, .label = "Posto Beneficiário",
               .enabled = false},
              {.name = "NUMEROCONTA", .type = FieldType::LargeInt, .label = "Número Conta Bancária",
               .hint = "Número da conta bancária", .rangeMin = 0, .rangeMax = qint64(9999999999999)},
              {.name = "DIGITOCONTA", .type = FieldType::FixedString, .size = 2, .label = "Dígito Conta Bancária",
               .hint = "Dígito da conta bancária"},
              Taxa("TAXAMULTACONTA", "Taxa Multa (%)", "Percentual aplicado à taxa de multa"),
              Taxa("TAXAJUROCONTA", "Taxa Juro (%)", "Percentual aplicado à taxa de juro"),
              Taxa("TARIFABANCARIA", "Tarifa Bancária", "Valor da tarifa bancária"),
              {.name = "NUMEROCONVENIO", .type = FieldType::String, .size = 20, .label = "Convênio Banco",
               .hint = "Número do convênio firmado com o banco para emissão de boleto bancário"},
              {.name = "NUMEROCONVENIOREMESSA", .type = FieldType::String, .size = 20,
               .label = "Convênio Banco Remessa",
               .hint = "Número do convênio firmado com o banco para emissão de boleto bancário usado para o arquivo "
                       "de Remessa"},
              {.name = "CODIGOCEDENTE", .type = FieldType::String, .size = 20, .label = "Código Cedente",
               .hint = "Informe o código do cedente.", .validChars = "-.0123456789X"},
              {.name = "NUMEROARQREM", .type = FieldType::Integer, .label = "Número Arquivo Remessa",
               .hint = "Número Seqüencial do Arquivo de Remessa", .rangeMin = 0, .rangeMax = 999999999},
          },
      .ordem = "T_T.CODIGOCAIXACONTA",
      .cadCons = "TZuliDCCaixaConta",
      .relatorios = {"ZuliRRCaixaConta"},
  };
  // clang-format on
  return def;
}

QStringList TZuliDMCaixaConta::PegarCamposRelatorio(const QString& relatorio) const {
  return zuli::relatorios::Campos(relatorio);
}

void TZuliDMCaixaConta::nClientDataSetAfterOpen() {
  TnDMClientDataSet::nClientDataSetAfterOpen();
  Tela(nClientDataSet["CODIGOCEDENTE"]).setValidChars(QStringLiteral("-.0123456789X"));
}

void TZuliDMCaixaConta::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  if (campo && campo->name().compare(QLatin1String("CODIGOBANCO"), Qt::CaseInsensitive) != 0) return;
  const Field& f = nClientDataSet["CODIGOBANCO"];
  const int banco = f.isNull() ? 0 : f.asInteger();
  for (const char* c : {"NUMEROCONVENIO", "CODIGOCEDENTE", "NUMEROARQREM"})
    EdEnabledField(nClientDataSet[c], banco != 0);
  EdEnabledField(nClientDataSet["POSTOBENEFICIARIO"], BancoUsaPostoBeneficiario(banco));
}

QString TZuliDMCaixaConta::CedentePadrao(int banco, const QString& conta, const QString& digito) {
  int larguraConta = 0, larguraDigito = 1;
  switch (banco) {
    case 1:
      larguraConta = 8;
      break;
    case 237:
    case 275:
    case 356:
      larguraConta = 7;
      break;
    case 341:
      larguraConta = 5;
      break;
    case 399:
      larguraConta = 5;
      larguraDigito = 2;
      break;
    case 409:
    case 756:
      larguraConta = 6;
      break;
    default:
      return {};
  }
  return Nutil::PreencherEsquerda(conta.trimmed(), larguraConta, u'0') + QLatin1Char('-') +
         Nutil::PreencherEsquerda(digito.trimmed(), larguraDigito, u'0');
}

void TZuliDMCaixaConta::nClientDataSetCODIGOCEDENTEDefIntEnter() {
  const auto estado = nClientDataSet.state();
  if (estado != DataSetState::Edit && estado != DataSetState::Insert) return;
  Field& cedente = nClientDataSet["CODIGOCEDENTE"];
  // A code the user typed is kept.
  if (!cedente.asString().trimmed().isEmpty()) return;
  const Field& banco = nClientDataSet["CODIGOBANCO"];
  if (banco.isNull()) return;
  const QString padrao = CedentePadrao(banco.asInteger(), nClientDataSet["NUMEROCONTA"].asString(),
                                       nClientDataSet["DIGITOCONTA"].asString());
  if (!padrao.isEmpty()) cedente.setValue(padrao);
}

QString TZuliDMCaixaConta::ValidarCedente(int banco, const QString& cedente) {
  if (cedente.isEmpty()) return {};
  if (banco == 104) {
    if (cedente.size() == 14) {
      bool temPonto = false, pontosNoLugar = true;
      for (int i = 0; i < cedente.size(); ++i)
        if (cedente.at(i) == QLatin1Char('.')) {
          temPonto = true;
          pontosNoLugar = pontosNoLugar && (i + 1 == 4 || i + 1 == 13);
        }
      if (temPonto && pontosNoLugar) return {};
      return QStringLiteral(
          "Código do Cedente inválido. Verifique o formato: SICOB = 000.00000000.0 ou SIGCB = 000000");
    }
    if (cedente.size() == 6 || cedente.size() == 7) return {};
    return QStringLiteral(
        "Código do Cedente inválido. Verifique o formato: SICOB = 000.00000000.0, SIGCB = 000000 ou SIGCB (nova faixa) "
        "= "
        "0000000");
  }
  if (banco == 1) {
    if (cedente.size() == 10 && cedente.indexOf(QLatin1Char('-')) == 8 && cedente.count(QLatin1Char('-')) == 1)
      return {};
    return QStringLiteral("Código do Cedente inválido. Verifique o formato: 00000000-0");
  }
  return {};
}

void TZuliDMCaixaConta::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Field& plano = nClientDataSet["CODIGOCAIXAPLANO"];
  if (!plano.isNull()) {
    const QVariant conta =
        nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA, CLASSIFCONTA"),
                                        QStringLiteral("CODIGOCONTA = ?"), {plano.asInteger()});
    const QVariantList lida = conta.toList();
    const QString grupo = lida.value(1).toString().trimmed().left(1);
    // The column comes from the fixed list; a classification that does not
    // start with 1-9 names no configured group.
    const int digito = grupo.isEmpty() ? 0 : grupo.at(0).digitValue();
    const QVariant tipo = digito >= 1 && digito <= 9
                              ? nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCFGCONTA"),
                                                                QString::fromLatin1(ColunasTipoGrupo[digito - 1]), {})
                              : QVariant();
    if (tipo.isNull()) throw Error(Vdconsts::text("ZuliSGrupoPlanoCaixaContaNaoExistente"));
    if (tipo.toInt() != 1) throw Error(Vdconsts::text("ZuliSTipoGrupoPlanoCaixaConta", grupo));
    if (lida.value(0).toInt() == 1) throw Error(Vdconsts::text("ZuliSCaixaPlanoSintetico"));
  }
  const Field& banco = nClientDataSet["CODIGOBANCO"];
  const QString erro =
      ValidarCedente(banco.isNull() ? 0 : banco.asInteger(), nClientDataSet["CODIGOCEDENTE"].asString().trimmed());
  if (!erro.isEmpty()) throw Error(erro);
}

static const ClassRegistrar registro({
    .name = "TZuliDMCaixaConta",
    .kind = "DM",
    .create = fabrica<TZuliDMCaixaConta>,
    .menus = {{.category = ZuliPkMenu::Cadastros01_ContasCaixa30,
               .caption = "Contas Caixa",
               .index = 1,
               .shortCut = "Shift+Ctrl+B",
               .imageIndex = 111,
               .modules = {Modulo::Zuli}}},
});
