#include "gravar_registro.h"
#include "test_database.h"

#include <platform/db.h>
#include <platform/demo.h>
#include <platform/error.h>
#include <platform/lookup.h>
#include <platform/register.h>
#include <platform/registry.h>

#include <QSqlQuery>

using namespace platform;

namespace {

// Stands for the office services register: a text code linked to the
// municipal service codes as the finance module declares it.
class TTstDMServico : public TnDMClientDataSet {
 public:
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TSTSERVICO",
        .chave = "CODIGO",
        .campos = {
            {.name = "CODIGO", .type = FieldType::Integer, .required = true},
            {.name = "CODIGOMUNICIPAL", .type = FieldType::String, .size = 15, .label = "Código Municipal",
             .link = LinkDef{.lookupClass = "HiroDCServicoMunicipal", .keyFields = "CODIGOMUNICIPAL",
                             .resultField = "codigo"}},
        },
    };
    // clang-format on
    return def;
  }
};

using Valores = QList<QPair<QString, QVariant>>;

class EnderecosContatos : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    auto& con = test::AbrirBancoDemo();
    con.ExecuteDirect("create table TSTSERVICO (CODIGO integer not null primary key, CODIGOMUNICIPAL varchar(15))");
  }

  // Posts one new row and applies it; answers "" or "<field>: <refusal>".
  static QString Gravar(const char* classe, const Valores& valores) {
    auto dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
    return Gravar(*dm, valores);
  }
  static QString Gravar(TnDMClientDataSet& dm, const Valores& valores) {
    dm.AbrirCondicao("1 = 0");
    dm.nClientDataSet.append();
    for (const auto& [coluna, v] : valores) dm.nClientDataSet[coluna].setValue(v);
    const test::Gravacao g = test::Gravar(dm);
    return g.mensagem.isEmpty() ? QString() : g.campo + ": " + g.mensagem;
  }

  static QString Emails(int cliente) {
    QSqlQuery q = nDMConexao().ExecuteQuery("SELECT EP.Emails FROM EmailsPessoaFinanceiroRps(?) EP", {cliente});
    EXPECT_TRUE(q.next());
    const QString emails = q.value(0).toString();
    EXPECT_FALSE(q.next()) << "one row";
    return emails;
  }
};

TEST_F(EnderecosContatos, ServiceCodeLinkAcceptsAPresentCodeAndRefusesAMissingOne) {
  TTstDMServico servico;
  const struct {
    int codigo;
    QVariant municipal;
    QString recusa;
  } casos[] = {
      {1, "17.19", ""},  // a demo code of Florianópolis
      {2, "99.99", "CODIGOMUNICIPAL: Registro 99.99 não encontrado (Código Municipal)."},
      {3, QVariant(), ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(Gravar(servico, {{"CODIGO", c.codigo}, {"CODIGOMUNICIPAL", c.municipal}}), c.recusa);
  }
  Field& municipal = servico.nClientDataSet["CODIGOMUNICIPAL"];
  servico.AbrirCondicao("T_T.CODIGO = ?", {1});
  EXPECT_EQ(servico.EdFindValueDataSetLookup(municipal, "DESCRICAO").toString(),
            "CONTABILIDADE, INCLUSIVE SERVICOS TECNICOS E AUXILIARES");
  EXPECT_EQ(servico.EdFindValueDataSetLookup(municipal, "NOMEMUNIC").toString(), "FLORIANOPOLIS");

  EXPECT_EQ(Gravar("THiroDMServicoMunicipal",
                   {{"SIGLAESTADO", "SC"}, {"CODIGOMUNIC", 7777}, {"CODIGO", "1.01"}, {"DESCRICAO", "SEM MUNICIPIO"}}),
            "CODIGOMUNIC: Registro 7777 não encontrado (Município).");
}

TEST_F(EnderecosContatos, BillingAddressNeedsItsStreetTypeAndMunicipality) {
  const int florianopolis =
      nDMSQLDataSet()
          .PegarValorCampo("MUNICIPIO", "CODIGOMUNICIPIO", "SIGLAESTADO = ? and CODIGOMUNIC = ?", {"SC", 8105})
          .toInt();
  const int codigoCliente = nDMSQLDataSet().PegarValorCampo("CLIENTE", "min(CODIGOCLIENTE)", "1 = 1").toInt();
  const Valores completo{{"CODIGOCLIENTE", codigoCliente},   {"LOGRADCOBRANCA", "RUA"},
                         {"ENDERECOCOBRANCA", "DAS FLORES"}, {"NUMENDERCOBRANCA", 10},
                         {"CEPENDERCOBRANCA", "88010-000"},  {"CODIGOMUNIC", florianopolis}};
  auto sem = [&](const QString& coluna) {
    Valores v;
    for (const auto& p : completo)
      if (p.first != coluna) v << p;
    return v;
  };
  const struct {
    Valores valores;
    QString recusa;
  } casos[] = {
      {sem("LOGRADCOBRANCA"), "LOGRADCOBRANCA: Informe o logradouro do endereço de cobrança."},
      {sem("ENDERECOCOBRANCA"), "ENDERECOCOBRANCA: Informe o endereço de cobrança."},
      {sem("CODIGOMUNIC"), "CODIGOMUNIC: Informe o município do endereço de cobrança."},
      {Valores{{"CODIGOCLIENTE", codigoCliente},
               {"LOGRADCOBRANCA", "RUA"},
               {"ENDERECOCOBRANCA", "X"},
               {"CODIGOMUNIC", 8105}},
       "CODIGOMUNIC: Registro 8105 não encontrado (Município)."},  // the state's number, not the single code
      {Valores{{"CODIGOCLIENTE", 999}}, "CODIGOCLIENTE: Registro 999 não encontrado (Cliente)."},
      {completo, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.recusa.toStdString());
    EXPECT_EQ(Gravar("THiroDMClienteCobranca", c.valores), c.recusa);
  }
  EXPECT_EQ(nDMSQLDataSet()
                .PegarValorCampo("CLIENTECOBRANCA", "ENDERECOCOBRANCA", "CODIGOCLIENTE = ?", {codigoCliente})
                .toString(),
            "DAS FLORES");

  // opened from the client, the detail is bound to it
  auto cliente = CriarDMNovoAs<TnDMClientDataSet>("THiroDMCliente");
  ASSERT_EQ(cliente->InfoDetalhes().size(), 1);
  EXPECT_EQ(cliente->InfoDetalhes()[0].classe, "THiroDMClienteCobranca");
}

TEST_F(EnderecosContatos, ContactsNumberUnderThePersonAndCheckTheirEmails) {
  FConexao->ExecuteDirect("delete from PESSOACONTATO");
  const struct {
    Valores valores;
    QString recusa;
  } casos[] = {
      {{{"CODIGOPESSOAFIN", 2}, {"TIPOCONTATO", 3}, {"VALOR", "(48) 3222-1000"}}, ""},
      {{{"CODIGOPESSOAFIN", 2}, {"TIPOCONTATO", 8}, {"VALOR", "nfse@padaria.com.br"}, {"EDOC", "1"}}, ""},
      {{{"CODIGOPESSOAFIN", 2}, {"TIPOCONTATO", 8}, {"VALOR", "padaria.com.br"}},
       "VALOR: E-mail inválido: padaria.com.br."},
      {{{"CODIGOPESSOAFIN", 2}, {"TIPOCONTATO", 9}, {"VALOR", "a@b.com;c@d.com"}},
       "VALOR: E-mail inválido: a@b.com;c@d.com."},  // one address a row
      {{{"CODIGOPESSOAFIN", 2}, {"TIPOCONTATO", 2}, {"VALOR", "(48) 99999-0000"}, {"EDOC", "1"}},
       "EDOC: Somente e-mails recebem documentos eletrônicos."},
      {{{"CODIGOPESSOAFIN", 3}, {"TIPOCONTATO", 7}, {"VALOR", "dono@ilhaforte.com.br"}}, ""},
      {{{"CODIGOPESSOAFIN", 999}, {"TIPOCONTATO", 3}, {"VALOR", "3333-3333"}},
       "CODIGOPESSOAFIN: Registro 999 não encontrado (Pessoa)."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.recusa.toStdString());
    EXPECT_EQ(Gravar("TDabuDMPESSOAContato", c.valores), c.recusa);
  }
  // each person's contacts are numbered from 1
  EXPECT_EQ(
      nDMSQLDataSet().PegarValorCampo("PESSOACONTATO", "max(CODIGOPESSOACONTATO)", "CODIGOPESSOAFIN = ?", {2}).toInt(),
      2);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("PESSOACONTATO", "CODIGOPESSOACONTATO", "CODIGOPESSOAFIN = ?", {3}).toInt(),
            1);
  EXPECT_TRUE(nDMSQLDataSet().PegarValorCampo("PESSOACONTATO", "DTCADASTRO", "CODIGOPESSOAFIN = ?", {3}).isValid());
}

TEST_F(EnderecosContatos, PersonKeepsOneDefaultAddress) {
  FConexao->ExecuteDirect("delete from PESSOAENDERECO");
  FConexao->ExecuteDirect(
      "insert into ENDERECO (CODIGOENDERECO, CODIGOMUNICIPIO, CEP) "
      "select 901, CODIGOMUNICIPIO, '88010-001' from MUNICIPIO where SIGLAESTADO = 'SC' and CODIGOMUNIC = 8105");
  const struct {
    Valores valores;
    QString recusa;
  } casos[] = {
      {{{"CODIGOPESSOAFIN", 2}, {"CODIGOENDERECO", 901}, {"NRENDERECO", 12}, {"PADRAO", 1}}, ""},
      {{{"CODIGOPESSOAFIN", 2}, {"CODIGOENDERECO", 901}, {"NRENDERECO", 14}, {"PADRAO", 0}}, ""},
      {{{"CODIGOPESSOAFIN", 2}, {"CODIGOENDERECO", 901}, {"PADRAO", 1}},
       "PADRAO: A pessoa já tem um endereço padrão (sequência 1)."},
      {{{"CODIGOPESSOAFIN", 3}, {"CODIGOENDERECO", 901}, {"PADRAO", 1}}, ""},  // another person's default
      {{{"CODIGOPESSOAFIN", 2}, {"CODIGOENDERECO", 902}}, "CODIGOENDERECO: Registro 902 não encontrado (Endereço)."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.recusa.toStdString());
    EXPECT_EQ(Gravar("TDabuDMPessoaEndereco", c.valores), c.recusa);
  }
  // the default row itself edits freely
  auto endereco = CriarDMNovoAs<TnDMClientDataSet>("TDabuDMPessoaEndereco");
  endereco->AbrirPorValores({{"CODIGOPESSOAFIN", 2}, {"PADRAO", 1}});
  ASSERT_EQ(endereco->nClientDataSet.recordCount(), 1);
  endereco->nClientDataSet.edit();
  endereco->nClientDataSet["COMPLEMENTO"].setValue("SALA 2");
  EXPECT_NO_THROW(endereco->nClientDataSet.post());
  EXPECT_EQ(endereco->ApplyUpdates(0), 0);

  auto pessoa = CriarDMNovoAs<TnDMClientDataSet>("TDabuDMPessoa");
  QStringList detalhes;
  for (const auto& d : pessoa->InfoDetalhes()) detalhes << d.classe;
  EXPECT_EQ(detalhes, (QStringList{"TDabuDMPessoaEndereco", "TDabuDMPESSOAContato"}));
  for (const char* nome : {"TDabuDMPessoaContato", "TDabuDMPESSOAEndereco"}) EXPECT_TRUE(FindClassInfo(nome)) << nome;
}

// The client's own list, then its e-mail contacts marked for electronic documents.
TEST_F(EnderecosContatos, NfseEmailsJoinTheClientsListAndItsMarkedContacts) {
  FConexao->ExecuteDirect("delete from PESSOACONTATO");
  FConexao->ExecuteDirect("update CLIENTE set EMAILCLIENTE = ? where CODIGOCLIENTE = ?", {" a@x.com, b@x.com ", 2});
  FConexao->ExecuteDirect("update CLIENTE set EMAILCLIENTE = null where CODIGOCLIENTE = ?", {3});
  const struct {
    int pessoa, seq, tipo;
    const char* valor;
    const char* edoc;
  } contatos[] = {
      {2, 1, 8, "nfse@x.com", "1"},   {2, 2, 8, "naomarcado@x.com", "0"},
      {2, 3, 3, "3222-1000", "1"},  // a phone, even marked
      {2, 4, 9, "B@X.COM", "1"},    // already in the client's list
      {2, 5, 7, "fiscal@x.com", "1"}, {3, 1, 8, "so@contato.com", "1"},
  };
  for (const auto& c : contatos)
    FConexao->ExecuteDirect(
        "insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR, EDOC)"
        " values (?, ?, ?, ?, ?)",
        {c.pessoa, c.seq, c.tipo, c.valor, c.edoc});
  EXPECT_EQ(Emails(2), "a@x.com;b@x.com;nfse@x.com;fiscal@x.com");
  EXPECT_EQ(Emails(3), "so@contato.com");
  EXPECT_EQ(Emails(4), "financeiro@cliente.com.br");  // the demo client's own address only
  EXPECT_EQ(Emails(999), "");

  // as the RPS query reads it: a sub-select on a client code column
  const QVariant lista = nDMSQLDataSet().PegarValorCampo(
      "CLIENTE C", "(SELECT EP.Emails FROM EmailsPessoaFinanceiroRps(C.CODIGOCLIENTE) EP)", "C.CODIGOCLIENTE = ?", {3});
  EXPECT_EQ(lista.toString(), "so@contato.com");
}

}  // namespace
