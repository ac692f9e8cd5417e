// Caixa's CNAB 240 (layouts 3, SICOB, and 27, SIGCB): the remittance in the
// form the run names, over the shared rows of ZuliCaixa240.h; both headers
// carry the number read; no line end after the file trailer. The return
// reads either form by its header.
#include "ZuliCaixa240.h"
#include "ZuliRetornoCnab240.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

class TZuliRemDestCEF240 final : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  QString Recusa(const zuli::remessa::Corrida& c) const override {
    if (c.Texto("pProtesto") == QLatin1String("3") && c.Texto("pBxaDevolucao") == QLatin1String("1")) {
      const int dias = c.Inteiro("pBxaDevolucaoDias");
      if (dias < 5 || dias > 120)
        return QStringLiteral(
            "A quantidade de dias para Baixa/Devolução do titulo deve estar entre o intervalo de 5 a 120.");
    }
    // A SIGCB assignor code has six digits, SICOB's the fourteen characters of "000.00000000.0".
    const bool codigoSigcb = c.Conta("CODIGOCEDENTE").toString().size() != 14;
    if (c.layout == 27 && !codigoSigcb)
      throw Error(
          QStringLiteral("O código do cedente da conta caixa informada não é compatível com o layout \"CEF "
                         "Padrão CNAB 240 SIGCB\". O mesmo deve possuir o formato \"000000\""));
    if (c.layout == 3 && codigoSigcb)
      throw Error(
          QStringLiteral("O código do cedente da conta caixa informada não é compatível com o layout \"CEF "
                         "Padrão CNAB 240\". O mesmo deve possuir o formato \"000.00000000.0\""));
    return {};
  }
  void LerCorrida(const zuli::remessa::Corrida& c) override { Sigcb = c.layout == 27; }

  // SIGCB or SICOB by the header (65-72: zeros in SIGCB); each title is
  // confirmed against the bank's cash accounts by its agency and account or
  // its beneficiary code, and listed, not settled, when none matches.
  Leitura LerArquivo(const QString& caminho, const QString&) override {
    LeiauteRetorno l;
    l.bancos = {QStringLiteral("104")};
    l.cabecalho = [this](const QString& h) { Sigcb = zuli::retorno::Campo(h, 65, 72).toLongLong() == 0; };
    l.nossoNumero = [this](const QString& t, int linha) {
      return Sigcb ? NumeroDoTitulo(t, 42, 56, linha, QStringLiteral("Nosso Número"))
                   : NumeroDoTitulo(t, 49, 56, linha, QStringLiteral("Nosso Número"));
    };
    const LeituraTU r = LerTU(caminho, l);
    const bool sigcb = Sigcb;

    struct Caixa {
      int codigo, agencia;
      qint64 conta;
      QString cedente;
    };
    QList<Caixa> caixas;
    auto ds = platform::nDMConexao().ExecuteQueryView(
        QStringLiteral("select CODIGOCAIXACONTA, NUMEROAGENCIA, NUMEROCONTA, CODIGOCEDENTE from CAIXACONTA "
                       "where CODIGOBANCO = ? order by CODIGOCAIXACONTA"),
        {r.banco});
    for (ds->first(); !ds->eof(); ds->next())
      caixas << Caixa{static_cast<int>(ds->field(0).asInteger()), static_cast<int>(ds->field(1).asInteger()),
                      ds->field(2).asInteger(), Nutil::SoDigitos(ds->field(3).asString())};

    Leitura leitura;
    QList<int> confirmadas;
    for (int i = 0; i < r.titulos.size(); ++i) {
      zuli::retorno::TituloRetorno t = r.titulos.at(i);
      const QString& seg = r.pares.at(i).t;
      const int linha = r.pares.at(i).linhaT;
      const int agencia = static_cast<int>(zuli::retorno::Numero(seg, 18, 22, linha, QStringLiteral("Agência")));
      const qint64 conta = zuli::retorno::Numero(seg, 24, 35, linha, QStringLiteral("Conta"));
      const QString cedente = zuli::retorno::Campo(seg, sigcb ? 24 : 28, sigcb ? 29 : 35);
      bool achou = false;
      QList<int> daLinha;
      for (const Caixa& c : caixas) {
        const bool mesmaConta = c.agencia == agencia && c.conta == conta;
        const bool mesmoCedente =
            sigcb ? c.cedente.startsWith(cedente) : c.agencia == agencia && c.cedente.mid(3, 8) == cedente;
        if (mesmaConta || mesmoCedente) {
          achou = true;
          daLinha << c.codigo;
          if (!confirmadas.contains(c.codigo)) confirmadas << c.codigo;
        }
      }
      // One account named by the line: the title is looked for there alone.
      if (daLinha.size() == 1) t.caixaConta = daLinha.first();
      if (!achou && t.liquidacao) {
        t.liquidacao = false;
        t.motivo = platform::Vdconsts::text("ZuliSRetornoCedenteNaoLocalizado", cedente.trimmed());
      }
      leitura.titulos << t;
    }
    leitura.caixasConta = confirmadas;
    return leitura;
  }

 protected:
  bool FimComQuebra() const override { return false; }
  void ValidarParametros(const ValoresGravar& v) override { InteiroParametro(v._ACarteira, "Carteira"); }

  // The records of the form the run names.
  const FormaCaixa240& Forma() const { return Sigcb ? FormaSigcb() : FormaSicob(); }
  QString CabecalhoArquivo(Execucao& e) override { return Forma().CabecalhoArquivo(e); }
  QString CabecalhoLote(Execucao& e) override { return Forma().CabecalhoLote(e); }
  QStringList Segmentos(Execucao& e) override { return Forma().Segmentos(e); }
  QString TrailerLote(Execucao& e) override { return Forma().TrailerLote(e); }
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarCEF240() {
  return std::make_unique<TZuliRemDestCEF240>();
}

// The standard's species and "Outros=99", the same on both Caixa layouts.
static zuli::remessa::Opcoes Especies() {
  return {zuli::remessa::EspeciesPadrao() + QStringLiteral("Outros=99"), QStringLiteral("2")};
}

static const zuli::remessa::RegistroDestino registro{{
    .classe = "TZuliRemDestCEF240",
    .fabrica = zuli::cnab240::CriarCEF240,
    .remessas = {{3,
                  "CEF - Padrão CNAB 240",
                  {104},
                  {.toma = {"pCarteira", "pPostagemTitulo", "pBxaDevolucao"}, .especies = Especies()}},
                 {27,
                  "CEF - Padrão CNAB 240 SIGCB",
                  {104},
                  {.toma = {"pCarteira", "pPostagemTitulo", "pBxaDevolucao", "pTipo"},
                   .listas = {{"pPostagemTitulo",
                               {"Postagem pelo Cedente=0\r\nSacado via Correios=1\r\nCedente via Agência "
                                "CAIXA=2\r\nSacado via e-mail=3\r\nSacado via SMS=4",
                                "1"}}},
                   .especies = Especies()}}},
    .retornos = {{.numero = 3, .legenda = "CEF - Padrão CNAB 240", .tarifa = true}},
}};
