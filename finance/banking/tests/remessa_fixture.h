#pragma once
// An office with its establishment, clients, banks, cash accounts and
// receivables on Firebird, and a layout that records what the run hands it
// and writes one line per title, registered under every layout class name.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/registry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include "ZuliDPGerarRemessa.h"
#include "ZuliRemessaDados.h"
#include "corrida_teste.h"
#include "test_database.h"

namespace remessa_teste {

using namespace platform;
using zuli::remessa::TnDestinoRem;
using zuli::remessa::ValoresGravar;

// What the last recording layout saw.
struct Gravacao {
  QString classe;
  int gravacoes = 0;
  ValoresGravar valores;
  TnDestinoRem* destino = nullptr;
  int falharNoTitulo = 0;  // 1-based title at which writing fails; 0 never
  bool completo = false;   // every field of each row, as "name=value" lines
};
inline Gravacao& UltimaGravacao() {
  static Gravacao g;
  return g;
}

class LeiauteGravador : public zuli::remessa::TnDestinoRemComRecord {
 public:
  // `real`: the registered layout of the class, which still takes the run's parameters.
  LeiauteGravador(QString classe, std::unique_ptr<TnDestinoRem> real)
      : FClasse(std::move(classe)), FReal(std::move(real)) {
    UltimaGravacao().destino = this;
  }
  void LerCorrida(const zuli::remessa::Corrida& c) override {
    corrida = c;
    if (!FReal) return;
    FReal->LerCorrida(c);
    Sigcb = FReal->Sigcb;
  }
  int BancoCorrespondente() const override { return FReal ? FReal->BancoCorrespondente() : 0; }
  bool BancoEmiteENumera() const override { return FReal && FReal->BancoEmiteENumera(); }
  QString Recusa(const zuli::remessa::Corrida& c) const override { return FReal ? FReal->Recusa(c) : QString(); }
  QString NomeArquivo(const zuli::remessa::Corrida& c) const override {
    return FReal ? FReal->NomeArquivo(c) : QString();
  }
  zuli::remessa::Corrida corrida;  // what the run handed
  // The layout itself where `d` is a recorder standing for it.
  static std::unique_ptr<TnDestinoRem> Real(std::unique_ptr<TnDestinoRem> d) {
    auto* g = dynamic_cast<LeiauteGravador*>(d.get());
    return g ? std::move(g->FReal) : std::move(d);
  }
  void GravarComRecord(const ValoresGravar& v) override {
    Gravacao& g = UltimaGravacao();
    g.classe = FClasse;
    ++g.gravacoes;
    g.valores = v;
    QIODevice& arquivo = AbrirArquivo(v._ACaminhoArquivo);
    QTextStream out(&arquivo);
    Dataset& ds = Dados().nClientDataSet;
    int n = 0;
    for (ds.first(); !ds.eof(); ds.next()) {
      if (++n == g.falharNoTitulo) {
        out.flush();
        throw Error(QStringLiteral("falha ao gravar o título %1").arg(n));
      }
      if (g.completo) {
        for (int i = 0; i < ds.fieldCount(); ++i) out << ds.field(i).name() << '=' << ds.field(i).asString() << '\n';
        out << "--\n";
        continue;
      }
      out << ds[QStringLiteral("SeqRegLote")].asString() << ';' << ds[QStringLiteral("NumeroDctoCR")].asString() << ';'
          << ds[QStringLiteral("NossoNumero")].asString() << ';' << ds[QStringLiteral("ValorCR")].asString() << '\n';
    }
    out.flush();
    // As the real layouts do when they write the header.
    nDMConexao().ExecuteDirect(
        QStringLiteral("update CAIXACONTA set NUMEROARQREM = coalesce(NUMEROARQREM, 0) + 1 where CODIGOCAIXACONTA = ?"),
        {v._ACaixaConta});
  }

 private:
  QString FClasse;
  std::unique_ptr<TnDestinoRem> FReal;
};

// Every registered layout records instead of writing.
inline void RegistrarLeiautes() {
  static std::vector<std::unique_ptr<zuli::remessa::RegistroDestino>> registros;
  if (!registros.empty()) return;
  for (const zuli::remessa::Descritor* d : zuli::remessa::Descritores()) {
    const QString c = d->classe;
    const zuli::remessa::FabricaDestino real = d->fabrica;
    registros.push_back(
        std::make_unique<zuli::remessa::RegistroDestino>(c, [c, real]() -> std::unique_ptr<TnDestinoRem> {
          return std::make_unique<LeiauteGravador>(c, real ? real() : nullptr);
        }));
  }
}

// Cash accounts: code, bank, agency, account, agreement, assignor code.
struct Conta {
  int codigo, banco, agencia;
  qint64 numero;
  const char* convenio;
  const char* cedente;
};
inline const Conta Contas[] = {
    {1, 341, 2020, 98765, "98765", "98765"},
    {2, 748, 165, 12345, "12345", "00623"},
    {3, 4, 10, 555, "555", "555"},
    {4, 237, 1010, 445566, "4567890", "4567890"},
    {5, 104, 1234, 5678, "123456", "123456"},
    {6, 136, 77, 9988, "9988", "9988"},
    {7, 756, 4092, 1111, "1111", "165735"},
    {8, 85, 101, 222, "222", "222"},
    {9, 1, 3582, 123456, "1234567", "1234567"},
    {10, 33, 3, 13000, "13000", "13000"},
    {11, 341, 2020, 1, nullptr, "1"},
    {12, 422, 1, 1, "1", "1"},
    {13, 104, 1234, 5679, "123.45678901.2", "123.45678901.2"},
    {14, 84, 1, 4321, "4321", "4321"},
    {15, 389, 2020, 1234567, "1234567", "623"},
    {16, 409, 2020, 123456, "123456", "123456"},
    {17, 41, 1234, 99887, "99887", "00623"},
    {18, 27, 12, 345678, "345678", "00623"},
    {21, 399, 1234, 55555, "55555", "55555"},
    {22, 275, 1234, 5555, "5555", "5555"},
};

class Remessa : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    RegistrarLeiautes();
    static bool feito = false;
    if (feito) return;
    feito = true;
    TransactionGuard g(con);
    con.ExecuteDirect("insert into PAIS (CODIGOPAIS, NOMEPAIS) values (1058, 'BRASIL')");
    con.ExecuteDirect("insert into ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS) values ('SC', 'SANTA CATARINA', 1058)");
    con.ExecuteDirect(
        "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC) values ('SC', 1, 4205407, "
        "'FLORIANOPOLIS')");
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'EMPRESA')");
    con.ExecuteDirect("insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'RUA')");
    con.ExecuteDirect(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, CODIGOTIPOLOGRAD, "
        "ENDERECOESTAB, NUMENDERESTAB, CEPENDERESTAB, SIGLAESTADO, CODIGOMUNIC) values (1, 1, 'MATRIZ', 1, "
        "'11222333000181', 1, 'DAS FLORES', 10, '88000000', 'SC', 1)");
    // Office 2's establishment names a street type that has no row.
    con.ExecuteDirect(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, CODIGOTIPOLOGRAD, SIGLAESTADO, CODIGOMUNIC) values "
        "(1, 2, 'FILIAL', 99, 'SC', 1)");
    for (int e : {1, 2}) {
      con.ExecuteDirect(
          "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (?, 'ESCRIT', 1, ?)",
          {e, e});
      con.ExecuteDirect(
          "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (?, 'ESCRITORIO MODELO', '1')",
          {e});
    }
    for (int c : {1, 2, 3})
      con.ExecuteDirect(
          "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL, LOGRADCLIENTE, "
          "ENDERECOCLIENTE, NUMENDERCLIENTE, CEPENDERCLIENTE, SIGLAESTADO, CODIGOMUNIC) values (?, ?, 2, "
          "'12345678909', 'RUA', 'A', 1, ?, 'SC', 1)",
          {c, QStringLiteral("CLIENTE %1").arg(c), c == 3 ? QStringLiteral("880") : QStringLiteral("88010000")});
    QSet<int> bancos;
    for (const Conta& c : Contas) {
      if (!bancos.contains(c.banco)) {
        bancos.insert(c.banco);
        con.ExecuteDirect("insert into BANCO (CODIGOBANCO, NOMEBANCO, POSTOBENEFICIARIO) values (?, ?, '0')",
                          {c.banco, QStringLiteral("BANCO %1").arg(c.banco)});
      }
      if (!con.ExecuteQueryView("select 1 from AGENCIA where CODIGOBANCO = ? and NUMEROAGENCIA = ?",
                                {c.banco, c.agencia})
               ->recordCount())
        con.ExecuteDirect(
            "insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA, DIGITOAGENCIA) values (?, ?, ?, '02')",
            {c.codigo, c.banco, c.agencia});
      con.ExecuteDirect(
          "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
          "DIGITOCONTA, NUMEROCONVENIO, NUMEROCONVENIOREMESSA, CODIGOCEDENTE, NUMEROARQREM) values (?, 'CONTA', ?, ?, "
          "?, '7', ?, ?, ?, 3)",
          {c.codigo, c.banco, c.agencia, c.numero, c.convenio ? QVariant(c.convenio) : QVariant(),
           c.convenio ? QVariant(c.convenio) : QVariant(), c.cedente});
    }
    con.ExecuteDirect("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (99, 'CAIXA SEM BANCO')");
    g.commit();
  }

  void SetUp() override {
    test::BancoTeste::SetUp();
    FConexao->ExecuteDirect("delete from CONTARECEBER");
    FConexao->ExecuteDirect("update CAIXACONTA set NUMEROARQREM = 3 where CODIGOCAIXACONTA < 50");
    UltimaGravacao() = Gravacao{};
    // Each test starts without the values earlier runs saved per layout.
    QDir pasta = QFileInfo(TnpqPowerParam::CaminhoArquivo(QStringLiteral("x.npr"))).absoluteDir();
    for (const QString& f : pasta.entryList({QStringLiteral("TZuliDPGerarRemessa_L*.npr")})) pasta.remove(f);
  }

  // A receivable of office 1 (client 1 unless given).
  void Receber(const QString& documento, int status = 1, const QVariant& nossoNumero = {},
               const QVariant& caixaConta = {}, const QString& serie = {}, const QVariant& nota = {}, int cliente = 1,
               int escritorio = 1) {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, "
        "DATAVCTOCR, VALORCR, STATUSCR, NOSSONUMERO, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) "
        "values (?, ?, ?, ?, ?, '2024-01-10', '2024-02-10', 100.50, ?, ?, ?, 1, current_timestamp, 1)",
        {escritorio, documento, cliente, serie.isEmpty() ? QVariant() : QVariant(serie), nota, status, nossoNumero,
         caixaConta});
  }

  QVariant NossoNumero(const QString& documento) {
    return nDMSQLDataSet().PegarValorCampo("CONTARECEBER", "NOSSONUMERO", "CODIGOESCRIT = 1 and NUMERODCTOCR = ?",
                                           {documento});
  }
  QVariant NumeroArqRem(int conta) {
    return nDMSQLDataSet().PegarValorCampo("CAIXACONTA", "NUMEROARQREM", "CODIGOCAIXACONTA = ?", {conta});
  }

  // A process with its parameters as a headless run sets them.
  static DMPtr<TZuliDPGerarRemessa> Processo(const QList<QPair<QString, QString>>& valores) {
    auto p = CriarDMNovoAs<TZuliDPGerarRemessa>("TZuliDPGerarRemessa");
    for (const auto& [alias, valor] : valores) p->Param(alias).SetAsString(valor);
    return p;
  }

  QTemporaryDir FPasta;
  QString Arquivo(const QString& nome = QStringLiteral("remessa.txt")) const { return FPasta.filePath(nome); }
};

inline QString LerArquivo(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace remessa_teste
