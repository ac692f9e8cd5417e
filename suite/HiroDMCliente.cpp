#include "HiroDMCliente.h"
#include "SuitePkMenus.h"

#include "InscricaoFederal.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/inscricao.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>

#include <QSqlQuery>

using namespace platform;

static const QString SimNao = QStringLiteral("Sim=1;Não=0");

namespace {

bool TabelaDePessoasFinanceiras() {
  return nDMConexao()
      .PrimeiraLinha(QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'PESSOAFINANCEIRO'"))
      .has_value();
}

}  // namespace

THiroDMCliente::DoLote& THiroDMCliente::doLote() {
  if (FDoLote.lote != LoteDaImportacao()) FDoLote = DoLote{.lote = LoteDaImportacao()};
  return FDoLote;
}

// Asked three times for every client saved; a file's import asks once, no
// table coming or going inside its transaction.
bool THiroDMCliente::TemPessoasFinanceiras() {
  if (!ImportacaoEmLote()) return TabelaDePessoasFinanceiras();
  DoLote& lote = doLote();
  if (!lote.temPessoas) lote.temPessoas = TabelaDePessoasFinanceiras();
  return *lote.temPessoas;
}

// Whether a finance person may hold the code. A file's run reads the codes
// once, its transaction seeing no one else's, and adds those it writes: false
// is certain, true leaves the question to the table.
bool THiroDMCliente::PodeSerPessoaFinanceira(const QVariant& codigo) {
  if (!ImportacaoEmLote()) return true;
  DoLote& lote = doLote();
  if (!lote.codigosLidos) {
    lote.codigosLidos = true;
    try {
      QSqlQuery q = nDMConexao().ExecuteQuery(QStringLiteral("select CODIGOPESSOAFIN from PESSOAFINANCEIRO"));
      QSet<qint64> codigos;
      while (q.next())
        if (!q.value(0).isNull()) codigos.insert(q.value(0).toLongLong());
      lote.codigos = std::move(codigos);
    } catch (const EBancoDados&) {
      // asked row by row
    }
  }
  bool inteiro = false;
  const qint64 n = codigo.toLongLong(&inteiro);
  return !lote.codigos || !inteiro || lote.codigos->contains(n);
}

THiroDMCliente::THiroDMCliente(QObject* parent) : TnDMClientDataSet(parent) {
  AddInfoDetalhe("THiroDMClienteCobranca", "CODIGOCLIENTE", "Endereço de Cobrança");
}

const RegisterDef& THiroDMCliente::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CLIENTE",
      .chave = "CODIGOCLIENTE",
      .campos = {
          {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Código", .required = true,
           .rangeMin = 1, .rangeMessage = "Código do cliente inválido!", .autoIncrement = true},
          {.name = "RAZAOSOCIALCLIENTE", .type = FieldType::String, .size = 100, .label = "Razão Social",
           .required = true},
          {.name = "NOMEFANTASIACLIENTE", .type = FieldType::String, .size = 100, .label = "Nome Fantasia"},
          {.name = "TIPOINSCR", .type = FieldType::SmallInt, .label = "Tipo de Inscrição", .required = true,
           .defaultValue = 2, .pickList = "CPF=1;CNPJ=2;CNO=3"},
          {.name = "INSCRFEDERAL", .type = FieldType::String, .size = 18, .label = "CNPJ/CPF", .required = true},
          {.name = "INSCRESTAD", .type = FieldType::String, .size = 20, .label = "Inscrição Estadual"},
          {.name = "PRODUTRURAL", .type = FieldType::SmallInt, .label = "Produtor Rural", .defaultValue = 0,
           .pickList = SimNao},
          {.name = "INSCRPROD", .type = FieldType::String, .size = 20, .label = "Inscrição de Produtor"},
          {.name = "EMAILCLIENTE", .type = FieldType::String, .size = 1000, .label = "E-mail",
           .control = ControlKind::Email},
          {.name = "PAGINAINTERNETCLIENTE", .type = FieldType::String, .size = 100, .label = "Página na Internet"},
          {.name = "CODIGOEMPRESA", .type = FieldType::Integer, .label = "Empresa"},
          {.name = "CODIGOESTAB", .type = FieldType::Integer, .label = "Estabelecimento"},
          {.name = "CODIGOPESSOA", .type = FieldType::Integer, .label = "Pessoa",
           .link = LinkDef{.lookupClass = "THiroDMPessoa", .keyFields = "CODIGOPESSOA"}},
          {.name = "LOGRADCLIENTE", .type = FieldType::String, .size = 20, .label = "Logradouro"},
          {.name = "ENDERECOCLIENTE", .type = FieldType::String, .size = 100, .label = "Endereço"},
          {.name = "NUMENDERCLIENTE", .type = FieldType::Integer, .label = "Número"},
          {.name = "COMPLENDERCLIENTE", .type = FieldType::String, .size = 50, .label = "Complemento"},
          {.name = "BAIRROENDERCLIENTE", .type = FieldType::String, .size = 50, .label = "Bairro"},
          {.name = "CEPENDERCLIENTE", .type = FieldType::String, .size = 9, .label = "CEP"},
          {.name = "SIGLAESTADO", .type = FieldType::FixedString, .size = 2, .label = "UF"},
          {.name = "CODIGOMUNIC", .type = FieldType::Integer, .label = "Município",
           .link = LinkDef{.lookupClass = "THiroDCMunicipio", .keyFields = "SIGLAESTADO;CODIGOMUNIC",
                           .resultField = "CODIGOMUNIC", .showDescription = true}},
          {.name = "DDDFONECLIENTE", .type = FieldType::String, .size = 4, .label = "DDD"},
          {.name = "NUMEROFONECLIENTE", .type = FieldType::String, .size = 15, .label = "Telefone"},
          {.name = "DDDFAXCLIENTE", .type = FieldType::String, .size = 4, .label = "DDD Fax"},
          {.name = "NUMEROFAXCLIENTE", .type = FieldType::String, .size = 15, .label = "Fax"},
          {.name = "DATAINICIOATIVCLIENTE", .type = FieldType::Date, .label = "Início das Atividades",
           .dictionary = "DICDATA"},
          {.name = "DATABAIXACLIENTE", .type = FieldType::Date, .label = "Data da Baixa", .dictionary = "DICDATA",
           .notBefore = "DATAINICIOATIVCLIENTE"},
          {.name = "OBSERVBAIXACLIENTE", .type = FieldType::String, .size = 50, .label = "Motivo da Baixa"},
          {.name = "CLIENTEATIVO", .type = FieldType::FixedString, .size = 1, .label = "Ativo", .defaultValue = "1",
           .pickList = SimNao},
          {.name = "CODIGOREVENDA", .type = FieldType::Integer, .label = "Revenda"},
          {.name = "SITUACAOCLIENTE", .type = FieldType::FixedString, .size = 1, .label = "Situação",
           .defaultValue = "0"},
          {.name = "CODIGOCAIXACONTA", .type = FieldType::SmallInt, .label = "Caixa Conta"},
          {.name = "DIAVCTO", .type = FieldType::SmallInt, .label = "Dia do Vencimento", .rangeMin = 0,
           .rangeMax = 31, .rangeMessage = "Dia do vencimento deve estar entre 1 e 31."},
          {.name = "VENCIMENTOFIXOVAR", .type = FieldType::SmallInt, .label = "Vencimento Fixo ou Variável"},
          {.name = "VCTOSABDOMFER", .type = FieldType::SmallInt, .label = "Vencimento em Sábado, Domingo e Feriado"},
          {.name = "LOCALPRESTACAOSERVICO", .type = FieldType::FixedString, .size = 1,
           .label = "Local da Prestação do Serviço", .defaultValue = "E",
           .pickList = "Estabelecimento=E;Cliente=C"},
          {.name = "IRRF", .type = FieldType::FixedString, .size = 1, .label = "Retém IRRF", .defaultValue = "0",
           .pickList = SimNao},
          {.name = "PIS", .type = FieldType::FixedString, .size = 1, .label = "Retém PIS", .defaultValue = "0",
           .pickList = SimNao},
          {.name = "COFINS", .type = FieldType::FixedString, .size = 1, .label = "Retém COFINS", .defaultValue = "0",
           .pickList = SimNao},
          {.name = "CSLL", .type = FieldType::FixedString, .size = 1, .label = "Retém CSLL", .defaultValue = "0",
           .pickList = SimNao},
          {.name = "INSS", .type = FieldType::FixedString, .size = 1, .label = "Retém INSS", .defaultValue = "0",
           .pickList = SimNao},
          {.name = "HONORARIOBALANCO", .type = FieldType::FixedString, .size = 1, .label = "Honorário de Balanço",
           .defaultValue = "0", .pickList = SimNao},
      },
      .ordem = "T_T.RAZAOSOCIALCLIENTE",
      .cadCons = "THiroDCCliente",
  };
  // clang-format on
  return def;
}

// Runs in import mode as well: a spreadsheet of clients is checked as typing is.
void THiroDMCliente::nClientDataSetBeforePost() {
  FPessoaLida.reset();
  TnDMClientDataSet::nClientDataSetBeforePost();
  suite::ChecarInscricaoFederal(nClientDataSet, "TIPOINSCR", "INSCRFEDERAL");
  // A file's row asks the table only for a number it may already hold.
  if (PodeEstarNaTabela("INSCRFEDERAL", nClientDataSet.field("INSCRFEDERAL").asString()))
    suite::ChecarInscricaoDuplicada(nClientDataSet, "CLIENTE", "INSCRFEDERAL", "CODIGOCLIENTE", "um cliente");
  // A code typed by hand that another taxpayer's finance person holds would
  // bill and post this client as that person.
  if (nClientDataSet.state() != DataSetState::Insert || !TemPessoasFinanceiras()) return;
  const Field& codigo = nClientDataSet.field("CODIGOCLIENTE");
  std::optional<QVariantList> q;
  if (PodeSerPessoaFinanceira(codigo.value()))
    q = nDMConexao().PrimeiraLinha(
        QStringLiteral("select NOME, INSCFEDERAL, coalesce(CODIGOPESSOA, 0) from PESSOAFINANCEIRO"
                       " where CODIGOPESSOAFIN = ?"),
        {codigo.value()});
  // A file's row is written right after this check, nothing else in between:
  // its finance person as read here is what the write finds.
  if (ImportacaoEmLote())
    FPessoaLida = PessoaLida{codigo.value(), q ? std::optional<int>(q->value(2).toInt()) : std::nullopt};
  if (q && Nutil::InscrFederalCanonica(q->value(1).toString()) !=
               Nutil::InscrFederalCanonica(nClientDataSet.field("INSCRFEDERAL").asString()))
    throw EnField(QStringLiteral("CODIGOCLIENTE"),
                  QStringLiteral("O código %1 já é da pessoa \"%2\": informe outro código.")
                      .arg(codigo.asInteger())
                      .arg(q->value(0).toString().trimmed()));
}

// Numbered past the finance persons too: a supplier's person is never taken
// for a new client.
bool THiroDMCliente::DMAutoIncrementarCheck(Field& campo) {
  if (campo.name().compare(QLatin1String("CODIGOCLIENTE"), Qt::CaseInsensitive) != 0 || !TemPessoasFinanceiras())
    return false;
  if (!campo.isNull()) return true;
  qint64 proximo =
      std::max(nDMSQLDataSet().PegarProximoCodigo(QStringLiteral("CLIENTE"), QStringLiteral("CODIGOCLIENTE"), {}, 0, 1),
               nDMSQLDataSet().PegarProximoCodigo(QStringLiteral("PESSOAFINANCEIRO"), QStringLiteral("CODIGOPESSOAFIN"),
                                                  {}, 0, 1));
  auto pendentes = nClientDataSet.cloneCursor();
  for (pendentes->first(); !pendentes->eof(); pendentes->next()) {
    const Field& c = pendentes->field(campo.index());
    if (!c.isNull() && c.asInteger() >= proximo) proximo = c.asInteger() + 1;
  }
  campo.setValue(proximo);
  return true;
}

// A file's rows take their persons one after another, from blocks of codes
// no other program draws; a refused row's code is taken by the next row.
qint64 THiroDMCliente::ProximaPessoa(TnDMConexao& con) {
  const auto emUso = [] {
    return nDMSQLDataSet().PegarProximoCodigo(QStringLiteral("PESSOA"), QStringLiteral("CODIGOPESSOA"), {}, 0, 1) - 1;
  };
  static const QString nome = NomeDaChave(QStringLiteral("PESSOA"), QStringLiteral("CODIGOPESSOA"));
  if (!ImportacaoEmLote() || !con.InTransaction()) return ReservarCodigos(con, nome, emUso());
  return doLote().pessoas.Proximo(con, nome, emUso);
}

// The client's finance person (its code, its name and federal number) and,
// behind it, its person of the fiscal records: what billing and its
// accounting look the client up by.
void THiroDMCliente::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(delta);
  if (delta.kind() != UpdateKind::Insert || !TemPessoasFinanceiras()) return;
  TnDMConexao& con = nDataSetProvider.conexao();
  const QVariant codigo = delta.PegarValorDelta(QStringLiteral("CODIGOCLIENTE"));
  const QVariant nome = delta.PegarValorDelta(QStringLiteral("RAZAOSOCIALCLIENTE"));
  const QVariant tipo = delta.PegarValorDelta(QStringLiteral("TIPOINSCR"));
  const QString inscricao = delta.PegarValorDelta(QStringLiteral("INSCRFEDERAL")).toString();
  // The finance person's person, when there is a finance person of this code.
  std::optional<int> lida;
  if (FPessoaLida && ImportacaoEmLote() && FPessoaLida->codigo == codigo) {
    lida = FPessoaLida->pessoa;
  } else if (const auto pf = con.PrimeiraLinha(
                 QStringLiteral("select coalesce(CODIGOPESSOA, 0) from PESSOAFINANCEIRO where CODIGOPESSOAFIN = ?"),
                 {codigo})) {
    lida = pf->value(0).toInt();
  }
  FPessoaLida.reset();
  const bool pf = lida.has_value();
  if (pf && *lida > 0) return;
  const int pessoa = static_cast<int>(ProximaPessoa(con));
  // A new finance person is written with its person's code already: no
  // update of the row just inserted (no key binds the two tables).
  if (!pf)
    con.ExecuteDirect(
        QStringLiteral("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOEMPRESA, CODIGOESTAB, NOME, NOMEFANTASIA,"
                       " TIPOINSCFEDERAL, INSCFEDERAL, DTCADASTRO, CODIGOPESSOA) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {codigo, delta.PegarValorDelta(QStringLiteral("CODIGOEMPRESA")),
         delta.PegarValorDelta(QStringLiteral("CODIGOESTAB")), nome,
         delta.PegarValorDelta(QStringLiteral("NOMEFANTASIACLIENTE")), tipo, inscricao, Clock::current().today(),
         pessoa});
  if (!pf && ImportacaoEmLote()) {
    // An undone row's code stays among them: a question more.
    DoLote& lote = doLote();
    bool inteiro = false;
    const qint64 n = codigo.toLongLong(&inteiro);
    if (lote.codigos && inteiro) lote.codigos->insert(n);
  }
  con.ExecuteDirect(QStringLiteral("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL)"
                                   " values (?, ?, ?, ?)"),
                    {pessoa, nome, tipo, inscricao.left(18)});
  if (pf)
    con.ExecuteDirect(QStringLiteral("update PESSOAFINANCEIRO set CODIGOPESSOA = ? where CODIGOPESSOAFIN = ?"),
                      {pessoa, codigo});
}

// A new client's person takes the next code, max() + 1: read down a
// descending index, not by a pass over every person (an import of 100,000
// clients made one such pass per client).
static const SchemaStep passo8420{QStringLiteral("SuitePk"), 8420, "Índice do próximo código de pessoa",
                                  [](TnDMConexao& con) {
                                    CriarIndiceSeFaltar(con, QStringLiteral("PESSOA"), QStringLiteral("IXPESSOAULTIMO"),
                                                        QStringLiteral("CODIGOPESSOA"), true);
                                  }};

static const ClassRegistrar registro{{
    .name = "THiroDMCliente",
    .kind = "DM",
    .create = fabrica<THiroDMCliente>,
    .menus = {{.category = SuitePkMenu::Cadastros01_Clientes20,
               .caption = "Clientes (Escrita Fiscal)",
               .index = 50,
               .modules = {Modulo::Zuli}}},
}};
